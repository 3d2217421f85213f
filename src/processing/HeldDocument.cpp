/*
 * Keeps at most one document, with the path it was held under and its route. Hold, take and clear
 * all reset every part together, so no route outlives its document.
 */
#include "HeldDocument.h"

#include "WordDocument.h"

void HeldDocument::hold(const QString& path, std::shared_ptr<WordDocument> document)
{
    clear();
    m_path = path;
    m_document = std::move(document);
}

bool HeldDocument::holds(const QString& path) const
{
    // An empty holder holds no path, and paths must match exactly as spelt.
    return m_document && path == m_path;
}

std::shared_ptr<WordDocument> HeldDocument::take(const QString& path)
{
    if (!holds(path))
        return nullptr;
    std::shared_ptr<WordDocument> document = std::move(m_document);
    clear();
    return document;
}

void HeldDocument::clear()
{
    m_path.clear();
    m_document.reset();
    m_route = {};
}
