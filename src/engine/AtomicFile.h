#pragma once

#include <string>

namespace engine {

// A temporary file beside `path` that either replaces `path` whole (commit) or vanishes.
// Where the file system allows, it has no name until commit, so a process killed while writing
// leaves nothing in the folder; elsewhere it is a hidden ".<name>.<tag>.tmp".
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
    std::string candidate();
    void discard();
    [[noreturn]] void fail(const std::string& detail);

    std::string m_path;
    std::string m_prefix; // folder and "." + name, what temporary names start with
    std::string m_tempPath;
    int m_fd = -1;
    bool m_committed = false;
    bool m_replaces = false;
};

} // namespace engine
