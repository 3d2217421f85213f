/*
 * Tells a file's format from its leading bytes and throws an EngineError for anything but a zip
 * archive. The three public overloads differ only in how they fetch bytes: by path (opening a
 * descriptor and closing it again), by descriptor through readAt, or from an already open
 * ArchiveFile. Each wraps its source in a Reader and hands it to one private check, which returns
 * normally only on three four-byte prefixes.
 */
#include "FormatSniffer.h"

#include "ArchiveFile.h"
#include "EngineError.h"
#include "ReadAt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

using Kind = EngineError::Kind;

// Limits how much of a compound file is read while looking for stream names: 64 MiB.
constexpr std::size_t oleScanLimit = 64u << 20;

// Follows each byte with a zero byte, the UTF-16 form that is searched for; for example, "Book"
// becomes the eight bytes B,0,o,0,o,0,k,0.
std::string utf16(std::string_view ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

bool startsWith(const std::string& bytes, std::string_view prefix)
{
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

void FormatSniffer::requireZip(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EngineError::make(Kind::Io, path, errno == ENOENT ? "the file does not exist" : std::strerror(errno));
    // The descriptor is closed on the throwing path too, and then the same exception is rethrown.
    try {
        requireZip(path, fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void FormatSniffer::requireZip(const std::string& path, int fd, std::string* head)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        throw EngineError::make(Kind::Io, path, std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        throw EngineError::make(Kind::Io, path, "it is a folder");
    const Reader read
        = [&](std::uint64_t offset, char* out, std::size_t length) { return readAt(fd, path, offset, out, length); };
    requireZip(path, read, head);
}

void FormatSniffer::requireZip(const ArchiveFile& file)
{
    // Each read is clamped to the bytes left, and a read at or past the end returns 0, which is
    // what ends the scan loop below.
    const Reader read = [&](std::uint64_t offset, char* out, std::size_t length) -> std::size_t {
        if (offset >= file.size())
            return 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(length, file.size() - offset));
        file.read(offset, out, n);
        return n;
    };
    requireZip(file.path(), read, nullptr);
}

void FormatSniffer::requireZip(const std::string& path, const Reader& read, std::string* out)
{
    std::string head(headSize, '\0');
    // The head is cut to the bytes actually read, so a short file gives a shorter head and an
    // empty file an empty one; it is copied out before any check can throw.
    head.resize(read(0, head.data(), head.size()));
    if (out)
        *out = head;

    if (head.empty())
        throw EngineError::make(Kind::NotWord, path, "the file is empty");
    if (startsWith(head, "PK\x03\x04") || startsWith(head, std::string("PK\x05\x06", 4))
        || startsWith(head, "PK\x07\x08"))
        return;
    if (startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        std::string all = head;
        std::string chunk(1 << 16, '\0');
        // Appends 64 KiB chunks read at offset all.size() until a read returns 0 or the limit is
        // reached; the limit is checked before each read, so all can pass it by up to one chunk.
        for (std::size_t n = 0; all.size() < oleScanLimit && (n = read(all.size(), chunk.data(), chunk.size())) > 0;)
            all.append(chunk.data(), n);
        // Order decides the kind: encryption markers win over the legacy document stream, which
        // wins over the other programs' stream names.
        if (all.find(utf16("EncryptedPackage")) != std::string::npos
            || all.find(utf16("EncryptionInfo")) != std::string::npos)
            throw EngineError::make(Kind::Encrypted, path, "a password-protected Word package");
        if (all.find(utf16("WordDocument")) != std::string::npos)
            throw EngineError::make(Kind::LegacyBinary, path, "");
        for (const char* stream : { "Workbook", "Book", "PowerPoint Document", "VisioDocument" })
            if (all.find(utf16(stream)) != std::string::npos)
                throw EngineError::make(Kind::NotWord, path, "it is a legacy file of another Office program");
        throw EngineError::make(Kind::Damaged, path, "it is a compound file whose contents cannot be read");
    }
    if (startsWith(head, "\xDB\xA5"))
        throw EngineError::make(Kind::LegacyBinary, path, "a Word 2 document older than Word 97");
    if (startsWith(head, "{\\rtf"))
        throw EngineError::make(Kind::NotWord, path, "it is an RTF document");
    // Only the head is searched, so these markers count only within the first headSize bytes.
    if (head.find("schemas.microsoft.com/office/word/2003/wordml") != std::string::npos
        || head.find("<w:wordDocument") != std::string::npos)
        throw EngineError::make(Kind::NotWord, path, "it is a Word 2003 XML document; save it as .docx in Word first");
    throw EngineError::make(Kind::NotWord, path, "it is neither a Word package nor a legacy Word file");
}

} // namespace engine
