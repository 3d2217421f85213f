#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class ArchiveFile;

// Tells what a file is from its bytes, whatever its name. Returns normally only for a zip
// archive; everything else throws the EngineError that says what the file is (encrypted
// document, legacy binary Word, not a Word document) or Io if it cannot be read.
class FormatSniffer {
public:
    static void requireZip(const std::string& path);
    // The same for a file open on `fd`, read with pread (its offset stays); `head` gets its
    // first bytes (up to headSize), so that one read serves whoever looks at them next, also
    // when it throws.
    static void requireZip(const std::string& path, int fd, std::string* head = nullptr);
    // The same for a file the archive reader has open and read already.
    static void requireZip(const ArchiveFile& file);

    static constexpr std::size_t headSize = 4096;

private:
    // Fills `out` from `offset` on; returns how many bytes there were.
    using Reader = std::function<std::size_t(std::uint64_t offset, char* out, std::size_t length)>;
    static void requireZip(const std::string& path, const Reader& read, std::string* head);
};

} // namespace engine
