#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>

namespace engine {

// The one way we write a file for a user: a temporary file beside `path` that either becomes
// `path` whole (commit) or vanishes.
// Where the file system allows, it has no name until commit, so a process killed while writing
// leaves nothing in the folder; elsewhere, and between naming and renaming, it is a hidden
// temporary (TemporaryName) that the next save into that folder removes.
// A file it replaces must be writable by the user (a file nobody may write counts as read-only
// even for root); the new file gets its owner, group, mode and extended attributes (or those of
// Options::attributesFrom), or the save fails and the old file stays: an attribute that cannot
// be kept (an ACL, a label) may be what guards the document, and the old file still holds all
// the user's data. Owner and group come first, so set-user/group-ID bits only ever reach a file
// that has its owner, and a file made for another user never goes by a name as ours: it is
// theirs before it is linked into the folder (a named temporary has no permissions until then).
// The data is synced before it replaces a file, unless the caller knows that file is its own
// earlier result (the original kept elsewhere); a new file is left to the run's one sync at its end.
// Constructing and committing throw EngineError(WriteFailed) naming `path`.
class AtomicFile {
public:
    struct Options {
        // False when the file replaced is the run's own earlier result, not a user's only copy.
        bool syncBeforeReplacing = true;
        // Never replaces anything: the save fails when `path` names a file (or link) by commit.
        bool createOnly = false;
        // On disk, its folder entry too, by the time commit returns (a copy the next step relies on).
        bool durable = false;
        // A descriptor of the file whose owner, group, mode and extended attributes the new file
        // takes (the original, for a copy of it); -1: those of the file replaced, if any.
        int attributesFrom = -1;
        // The named temporary even where an unnamed one can be made (for tests of that path).
        bool namedTemporary = false;
        // Stands in for fsetxattr (for tests of an attribute that cannot be kept).
        int (*setAttribute)(int fd, const char* name, const void* value, std::size_t size, int flags) = nullptr;
        // Called with each name the file goes by before commit (for tests of what another user
        // could take from the folder at that moment).
        void (*named)(const std::string& path) = nullptr;
    };

    explicit AtomicFile(const std::string& path);
    AtomicFile(const std::string& path, const Options& options);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int fd() const { return m_fd; }
    // Whether a file already stands at the path: only then is there an old copy to protect.
    bool replacesExisting() const { return m_replaces; }

    // Whether commit() syncs the data first (it replaces a file and was not told otherwise, or
    // it is to be durable).
    bool syncsBeforeCommit() const { return (m_options.syncBeforeReplacing && m_replaces) || m_options.durable; }
    // Call after the data is written: syncs when syncsBeforeCommit(), closes and renames (links,
    // when create-only) into place. The folder is synced only when durable: otherwise a crash
    // may leave the old file, never a partial new one.
    void commit();
    // Writes all of `size` bytes at the current offset; a failure fails the save.
    void write(const char* data, std::size_t size);
    // Writes everything `source` (named `what` in a failure) still holds from its offset; a
    // failure fails the save.
    void copyFrom(int source, const std::string& what = "the original");

private:
    bool openUnnamed(const std::string& folder);
    // A named temporary that proves nothing yet (TemporaryName), with `mode`.
    void openNamed(mode_t mode);
    // Renames the named temporary to the name sealed to its inode, once it is locked and has its attributes.
    void seal();
    // Gives the unnamed file its sealed temporary name in the folder (the rename needs one).
    void link();
    // Puts the file in place without replacing anything.
    void placeNew();
    void syncFolder();
    // Owner, group, extended attributes and mode of the replaced file (or attributesFrom) onto ours.
    void keepAttributes(const struct ::stat& from);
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
