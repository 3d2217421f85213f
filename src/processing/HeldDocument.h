#pragma once

#include "DocumentRoute.h"

#include <QString>

#include <memory>

class WordDocument;

// The document a pass has finished but not written, because another pass over the same document
// follows: that pass opens it by the name it was held under and goes on from it in memory, and
// its save writes the document once. Until then the original is as it was, so a document whose
// later pass fails is left untouched. Holds one document at a time.
class HeldDocument {
public:
    // Keeps `document` as what `path` is to hold; drops what was held before.
    void hold(const QString& path, std::shared_ptr<WordDocument> document);
    // The route that led to the held document, its engine the one that holds it now.
    void setRoute(const DocumentRoute& route) { m_route = route; }
    // Whether `path`, spelt as it was held, names the held document.
    bool holds(const QString& path) const;
    const DocumentRoute& route() const { return m_route; }
    // The held document, handed over and forgotten, when `path` names it; null otherwise.
    std::shared_ptr<WordDocument> take(const QString& path);
    void clear();

private:
    QString m_path;
    std::shared_ptr<WordDocument> m_document;
    DocumentRoute m_route;
};
