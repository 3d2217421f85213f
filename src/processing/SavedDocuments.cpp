/*
 * Keeps one saved document keyed to its file's identity: device, inode, size and nanosecond
 * modification time, as stat reports them. remember records that identity right after a save. take
 * and holds compare it with a fresh stat, so if the file was rewritten, replaced or resized in
 * between, take returns null and drops the document.
 */
#include "SavedDocuments.h"

#include "FileNameCodec.h"
#include "WordDocument.h"

#include <sys/stat.h>

bool SavedDocuments::Identity::operator==(const Identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

bool SavedDocuments::identify(const QString& path, Identity* identity)
{
    struct stat st;
    // Directories and other non-regular files count as unidentifiable.
    if (::stat(FileNameCodec::encode(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *identity = Identity { st.st_dev, st.st_ino, st.st_size, st.st_mtim };
    return true;
}

void SavedDocuments::remember(const QString& path, std::shared_ptr<WordDocument> document)
{
    // Cleared first, so a failed stat leaves nothing held instead of the previous document.
    clear();
    if (identify(path, &m_identity))
        m_document = std::move(document);
}

std::shared_ptr<WordDocument> SavedDocuments::take(const QString& path)
{
    if (!m_document)
        return nullptr;
    Identity now;
    std::shared_ptr<WordDocument> document;
    if (identify(path, &now) && now == m_identity)
        document = std::move(m_document);
    // Cleared on a mismatch too, so a document whose file changed is never offered again.
    clear();
    return document;
}

bool SavedDocuments::holds(const QString& path) const
{
    Identity now;
    return m_document && identify(path, &now) && now == m_identity;
}

void SavedDocuments::clear()
{
    m_document.reset();
    m_identity = Identity {};
}
