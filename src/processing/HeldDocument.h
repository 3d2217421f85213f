#pragma once

#include "DocumentRoute.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class WordDocument;

// The document a pass has finished but not written, because another pass over the same document
// follows: that pass opens it by the name it was held under and goes on from it in memory, and
// its save writes the document once. Until then the original is as it was, so a document whose
// later pass fails is left untouched. Holds one document at a time.
class HeldDocument {
public:
    // What the routing needs to go on where the holding pass left off.
    struct Origin {
        DocumentRoute route; // route.engine: the engine that holds the document now
        QString source; // the file the first pass opened
        // The document-changing calls made so far, for LibreOffice to make again on `source`
        // when our engine declines a later step.
        std::vector<std::function<void(WordDocument&)>> made;
    };

    // Keeps `document` as what `path` is to hold; drops what was held before.
    void hold(const QString& path, std::shared_ptr<WordDocument> document);
    void setOrigin(Origin origin) { m_origin = std::move(origin); }
    // Whether `path`, spelt as it was held, names the held document.
    bool holds(const QString& path) const;
    const Origin& origin() const { return m_origin; }
    // The held document, handed over and forgotten, when `path` names it; null otherwise.
    std::shared_ptr<WordDocument> take(const QString& path);
    void clear();

private:
    QString m_path;
    std::shared_ptr<WordDocument> m_document;
    Origin m_origin;
};
