#pragma once

#include "EngineError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An archive opened for reading at any offset, held open while its package is worked on.
// Every failure is an EngineError naming it.
class ArchiveFile {
public:
    explicit ArchiveFile(const std::string& path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    const std::string& path() const { return m_path; }
    std::uint64_t size() const { return m_size; }
    // `length` bytes at `offset`; Damaged ("<what> lies beyond its end") when they are not all there.
    std::vector<unsigned char> at(std::uint64_t offset, std::uint64_t length, const char* what) const;
    // Fills `out` with the `length` bytes at `offset`, which the caller knows lie inside.
    void read(std::uint64_t offset, char* out, std::size_t length) const;

    [[noreturn]] void fail(EngineError::Kind kind, const std::string& detail) const;

private:
    void readFile(std::uint64_t offset, char* out, std::size_t length) const;

    std::string m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    // A small archive is read whole, in one call, rather than entry by entry.
    std::vector<char> m_whole;
};

} // namespace engine
