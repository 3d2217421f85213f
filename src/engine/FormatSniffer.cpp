#include "FormatSniffer.h"

#include "EngineError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace engine {

namespace {

using Kind = EngineError::Kind;

constexpr std::size_t oleScanLimit = 64u << 20;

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
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        throw EngineError::make(Kind::Io, path, errno == ENOENT ? "the file does not exist" : std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        throw EngineError::make(Kind::Io, path, "it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EngineError::make(Kind::Io, path, std::strerror(errno));
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));

    if (head.empty())
        throw EngineError::make(Kind::NotWord, path, "the file is empty");
    if (startsWith(head, "PK\x03\x04") || startsWith(head, std::string("PK\x05\x06", 4))
        || startsWith(head, "PK\x07\x08"))
        return;
    if (startsWith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        std::string all = head;
        std::string chunk(1 << 16, '\0');
        while (
            all.size() < oleScanLimit && in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())).gcount() > 0)
            all.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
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
    if (head.find("schemas.microsoft.com/office/word/2003/wordml") != std::string::npos
        || head.find("<w:wordDocument") != std::string::npos)
        throw EngineError::make(Kind::NotWord, path, "it is a Word 2003 XML document; save it as .docx in Word first");
    throw EngineError::make(Kind::NotWord, path, "it is neither a Word package nor a legacy Word file");
}

} // namespace engine
