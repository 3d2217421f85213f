#pragma once

#include <rtl/ustring.hxx>

#include <string>

namespace office {

rtl::OUString toOUString(const std::string& utf8);
std::string fromOUString(const rtl::OUString& text);
// A file URL for a local path; throws OfficeError(CannotOpen) naming the path if it has none.
rtl::OUString fileUrl(const std::string& path);

} // namespace office
