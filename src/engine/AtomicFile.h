#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>

namespace engine {

// The one way both document engines save: a temporary file beside `path` that either replaces
// `path` whole (commit) or vanishes.
// Where the file system allows, it has no name until commit, so a process killed while writing
// leaves nothing in the folder; elsewhere, and between naming and renaming, it is a hidden
// temporary (TemporaryName) that the next save into that folder removes.
// A file it replaces must be writable by the user (a file nobody may write counts as read-only
// even for root); the new file gets its owner, group, mode and extended attributes, or the save
// fails and the old file stays: an attribute that cannot be kept (an ACL, a label) may be what
// guards the document, and the old file still holds all the user's data.
// The data is synced before it replaces a file, unless the caller knows that file is its own
// earlier result (the original kept elsewhere); a new file is left to the run's one sync at its end.
// Constructing and committing throw EngineError(WriteFailed) naming `path`.
class AtomicFile {
public:
    struct Options {
        // False when the file replaced is the run's own earlier result, not a user's only copy.
        bool syncBeforeReplacing = true;
        // The named temporary even where an unnamed one can be made (for tests of that path).
        bool namedTemporary = false;
        // Stands in for fsetxattr (for tests of an attribute that cannot be kept).
        int (*setAttribute)(int fd, const char* name, const void* value, std::size_t size, int flags) = nullptr;
    };

    explicit AtomicFile(const std::string& path);
    AtomicFile(const std::string& path, const Options& options);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int fd() const { return m_fd; }
    // Whether a file already stands at the path: only then is there an old copy to protect.
    bool replacesExisting() const { return m_replaces; }

    // Whether commit() syncs the data first (it replaces a file and was not told otherwise).
    bool syncsBeforeCommit() const { return m_options.syncBeforeReplacing && m_replaces; }
    // Call after the data is written: syncs when syncsBeforeCommit(), closes and renames into
    // place. The folder is not synced: a crash may then leave the old file, never a partial new one.
    void commit();
    // Writes all of `size` bytes at the current offset; a failure fails the save.
    void write(const char* data, std::size_t size);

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
    Options m_options;
    std::string m_folder; // "" or ending in '/'
    std::string m_tempPath;
    int m_fd = -1;
    bool m_committed = false;
    bool m_replaces = false;
};

} // namespace engine
