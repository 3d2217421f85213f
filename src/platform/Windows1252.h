#pragma once

// The narrow code page the design judges names in.
namespace Windows1252 {
// The byte for a Unicode code point, or -1 when the page lacks it (the platform's "?").
int codeOf(char32_t codePoint);
}
