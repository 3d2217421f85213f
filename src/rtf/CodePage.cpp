/*
 * Converts code-page bytes of RTF text to UTF-8. Pure ASCII and code page 65001 are returned
 * unchanged, and 1252 and 0 go through the built-in Windows-1252 table. Any other code page goes
 * to iconv as CP plus its number, with 10000 named MACINTOSH, and falls back to the Windows-1252
 * reading when iconv does not know the name. appendUtf8 is the encoder every code point is written
 * with.
 */
#include "CodePage.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace rtf {

namespace {

// Windows-1252 at 0x80..0x9F; the rest of its upper half is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };

// Bytes below 0x80 are copied; 0x80..0x9F are looked up at byte minus 0x80, and 0xA0..0xFF are
// taken as their own code points.
std::string windows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            CodePage::appendUtf8(out, byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
    }
    return out;
}

std::string throughIconv(std::string_view bytes, int codePage)
{
    // For example, code page 1251 is asked for as "CP1251".
    const std::string name = codePage == 10000 ? "MACINTOSH" : "CP" + std::to_string(codePage);
    const iconv_t converter = iconv_open("UTF-8", name.c_str());
    // An unknown code page falls back to the Windows-1252 reading instead of failing.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return windows1252(bytes);
    std::string out;
    // iconv takes a non-const input pointer, so the bytes are copied.
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    // Converts through a 256-byte buffer; E2BIG only means the buffer filled, so its output is
    // appended and the loop goes on.
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        // Any other failure skips one input byte, writing U+FFFD for it, and resumes.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            CodePage::appendUtf8(out, 0xFFFD); // a byte, or an unfinished sequence, it cannot read
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return out;
}

} // namespace

std::string CodePage::toUtf8(std::string_view bytes, int codePage)
{
    // One byte of 0x80 or above anywhere forces a conversion.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || codePage == 65001)
        return std::string(bytes);
    if (codePage == 1252 || codePage == 0)
        return windows1252(bytes);
    return throughIconv(bytes, codePage);
}

void CodePage::appendUtf8(std::string& out, char32_t c)
{
    // Values above U+10FFFF and surrogates are not code points, so they become U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    // Encodes in one to four bytes by range: U+00E9 gives 0xC3 0xA9, and U+20AC gives 0xE2 0x82
    // 0xAC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace rtf
