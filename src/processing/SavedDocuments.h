#pragma once

#include <QString>

#include <sys/types.h>

#include <ctime>
#include <memory>

class WordDocument;

// The document a pass has just saved, kept in memory so that the next pass, when it opens
// exactly that file unchanged since (same device, inode, size and modification time), goes on
// from it instead of reading and parsing it again. Holds one document at a time.
class SavedDocuments {
public:
    // Remembers `document` as what `path` now holds; forgets it when the file cannot be looked at.
    void remember(const QString& path, std::shared_ptr<WordDocument> document);
    // The document saved to `path`, when the file is still exactly what was saved; it is then
    // handed over and forgotten. Null otherwise.
    std::shared_ptr<WordDocument> take(const QString& path);
    // Whether take(path) would hand a document over now.
    bool holds(const QString& path) const;
    void clear();

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified {};
        bool operator==(const Identity& other) const;
    };
    static bool identify(const QString& path, Identity* identity);

    std::shared_ptr<WordDocument> m_document;
    Identity m_identity;
};
