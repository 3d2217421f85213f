#pragma once

#include <string>

namespace engine {

// A temporary file beside `path` that either replaces `path` whole (commit) or vanishes.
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
    const std::string& temporaryPath() const { return m_tempPath; }

    // Call after the data is written and synced: closes and renames into place. The folder is
    // not synced: a crash may then leave the old file, never a partial new one.
    void commit();

private:
    void discard();
    [[noreturn]] void fail(const std::string& detail);

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    bool m_committed = false;
    bool m_replaces = false;
};

} // namespace engine
