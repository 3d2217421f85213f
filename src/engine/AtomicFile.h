#pragma once

#include <string>

#include <sys/stat.h>

namespace engine {

// A temporary file beside `path` that either replaces `path` whole (commit) or vanishes.
// Where the file system allows, it has no name until commit, so a process killed while writing
// leaves nothing in the folder; elsewhere, and between naming and renaming, it is a hidden
// temporary (TemporaryName) that the next save into that folder removes.
// A file it replaces must be writable by the user (a file nobody may write counts as read-only
// even for root); the new file gets its owner, group, mode and extended attributes, or the save
// fails and the old file stays.
// Constructing and committing throw EngineError(WriteFailed) naming `path`.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int fd() const { return m_fd; }
    // Whether a file already stands at the path: only then is there an old copy to protect.
    bool replacesExisting() const { return m_replaces; }

    // Call after the data is written and synced: closes and renames into place. The folder is
    // not synced: a crash may then leave the old file, never a partial new one.
    void commit();

private:
    bool openUnnamed(const std::string& folder);
    void openNamed();
    // Gives the unnamed file a temporary name in the folder (the rename needs one).
    void link();
    // Owner, group, extended attributes and mode of the replaced file onto ours.
    void keepAttributes(const struct ::stat& existing);
    void keepExtendedAttributes();
    void discard();
    [[noreturn]] void fail(const std::string& detail);

    std::string m_path;
    std::string m_folder; // "" or ending in '/'
    std::string m_tempPath;
    int m_fd = -1;
    bool m_committed = false;
    bool m_replaces = false;
};

} // namespace engine
