#pragma once

#include <string>
#include <string_view>

namespace rtf {

// Bytes of a Windows code page (\ansicpg) as UTF-8. Windows-1252, the default, is known here;
// others go through iconv, and a byte neither knows reads as U+FFFD.
class CodePage {
public:
    static std::string toUtf8(std::string_view bytes, int codePage);
    // A code point as UTF-8, appended to `out`; one that is none (a lone surrogate) as U+FFFD.
    static void appendUtf8(std::string& out, char32_t codePoint);
};

} // namespace rtf
