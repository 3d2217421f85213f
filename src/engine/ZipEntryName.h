#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a stored entry name reads as text. Zip names are code page 437 unless flagged UTF-8, but
// tools write UTF-8 unflagged, so a name that reads as UTF-8 is taken as it is.
class ZipEntryName {
public:
    // Printable ASCII, tab, CR, LF and well-formed UTF-8 sequences only.
    static bool looksUtf8(std::string_view raw);
    // The name as UTF-8 when it must be converted from code page 437; nullopt when it reads as is.
    static std::optional<std::string> fromCp437(std::string_view raw);
};

} // namespace engine
