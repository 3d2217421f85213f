#pragma once

// The narrow code page the design judges names in.
namespace Windows1252 {
// The byte for a Unicode code point, or -1 when the page lacks it (the platform's "?").
int codeOf(char32_t codePoint);
// The Unicode character of a byte of the page; bytes the page leaves undefined map to
// the code point of the same value, so that codeOf(charOf(b)) == b for every byte.
char32_t charOf(int code);
}
