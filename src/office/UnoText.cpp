/*
 * Converts between UTF-8 std::string and LibreOffice's UTF-16 OUString, and turns a local path
 * into a file URL.
 */
#include "UnoText.h"

#include "OfficeError.h"

#include <filesystem>

namespace office {

rtl::OUString toOUString(const std::string& utf8)
{
    return rtl::OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

std::string fromOUString(const rtl::OUString& text)
{
    const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

rtl::OUString fileUrl(const std::string& path)
{
    // Each byte of the path as it is, so a name that is not UTF-8 names the same file.
    std::string absolute;
    try {
        // A relative path is resolved against the current directory, because LibreOffice has no
        // working directory of ours.
        absolute = std::filesystem::absolute(path).string();
    } catch (const std::filesystem::filesystem_error&) {
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path, "is not a path LibreOffice can use.");
    }
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolute) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '/' || b == '-'
            || b == '.' || b == '_' || b == '~') {
            url += c;
        } else {
            url += '%';
            url += hex[b >> 4];
            url += hex[b & 0xF];
        }
    }
    // Every character of url is ASCII at this point, so createFromAscii is enough.
    return rtl::OUString::createFromAscii(url.c_str());
}

} // namespace office
