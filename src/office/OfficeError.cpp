/*
 * Prefixes an error's text with the quoted path it concerns.
 */
#include "OfficeError.h"

namespace office {

OfficeError OfficeError::about(Kind kind, const std::string& path, const std::string& text)
{
    return OfficeError(kind, "\"" + path + "\" " + text);
}

} // namespace office
