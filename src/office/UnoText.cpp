#include "UnoText.h"

#include "OfficeError.h"

#include <osl/file.hxx>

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
    rtl::OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(toOUString(std::filesystem::absolute(path).string()), url)
        != osl::FileBase::E_None)
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path, "is not a path LibreOffice can use.");
    return url;
}

} // namespace office
