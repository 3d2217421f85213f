/*
 * Converts between Unicode code points and Windows-1252 bytes. ASCII and 0xA0..0xFF map to
 * themselves, and the 0x80..0x9F block goes through the table. The table's zero entries mark
 * undefined bytes, which pass through as the same value.
 */
#include "Windows1252.h"

namespace {
// Unicode of bytes 0x80..0x9F; 0 where the page leaves the byte undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};
}

namespace Windows1252 {
int codeOf(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // Scans all 32 entries. A code point that is neither in a self-mapping range nor in the table
    // gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == 0 && codePoint == 0x80u + i)
            return 0x80 + i; // undefined bytes pass through unchanged, as the platform maps them
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

char32_t charOf(int code)
{
    // Only the low byte counts, so 0x141 is read as 0x41 and returns 0x41.
    const int byte = code & 0xFF;
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
        return kHighControls[byte - 0x80];
    return static_cast<char32_t>(byte);
}
}
