#pragma once

#include <string>
#include <sys/types.h>

namespace office {

// A named temporary file in the folder of `target`, for LibreOffice to write into, then synced
// and renamed over `target` (keeping the replaced file's permissions): `target` ends as the old
// or the complete new file. Uncommitted, it is removed. Failures throw OfficeError(WriteFailed)
// naming `target` and the cause.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const std::string& target);
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    const std::string& path() const { return m_path; }
    // Copies the bytes of `source` into the temporary file.
    void fillFrom(const std::string& source);
    void commit();

private:
    [[noreturn]] void fail(int error);

    std::string m_target;
    std::string m_path;
    bool m_replaces = false;
    mode_t m_mode = 0;
};

} // namespace office
