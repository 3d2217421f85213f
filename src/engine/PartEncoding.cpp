/*
 * Detects a part's encoding from its first bytes and converts between it and UTF-8. of() tries
 * byte-order marks first, then the shape of a leading '<' in each width, then a Latin-1 name in
 * the XML declaration, and otherwise falls back to UTF-8. The form and whether a mark was seen are
 * kept, so toUtf8() can skip the mark and fromUtf8() can write it again. UTF-8 passes through both
 * ways untouched.
 */
#include "PartEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace engine {

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

// The value of encoding="..." in an ASCII-compatible declaration, lower-cased.
std::string declared(std::string_view bytes)
{
    if (!startsWith(bytes, "<?xml"))
        return {};
    const auto end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end);
    const auto at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    const auto quote = decl.find_first_of("\"'", at);
    if (quote == std::string_view::npos)
        return {};
    const auto close = decl.find(decl[quote], quote + 1);
    std::string value(decl.substr(quote + 1, close == std::string_view::npos ? 0 : close - quote - 1));
    std::transform(
        value.begin(), value.end(), value.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value;
}

// The next code point of UTF-8 text (our own output or text pugixml accepted); advances `i`.
std::uint32_t nextUtf8(const std::string& text, std::size_t& i)
{
    // Lead bytes are not checked. Reading past the end yields 0x80, whose payload bits are zero,
    // so a truncated sequence decodes short rather than reading out of range. For example, C3 A9
    // gives (0x03 << 6) | 0x29 = 0xE9.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0x80u; };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        i += 1;
        return c;
    }
    if (c < 0xE0) {
        i += 2;
        return ((c & 0x1Fu) << 6) | (byte(i - 1) & 0x3Fu);
    }
    if (c < 0xF0) {
        i += 3;
        return ((c & 0x0Fu) << 12) | ((byte(i - 2) & 0x3Fu) << 6) | (byte(i - 1) & 0x3Fu);
    }
    i += 4;
    return ((c & 0x07u) << 18) | ((byte(i - 3) & 0x3Fu) << 12) | ((byte(i - 2) & 0x3Fu) << 6) | (byte(i - 1) & 0x3Fu);
}

} // namespace

PartEncoding PartEncoding::of(std::string_view bytes)
{
    using namespace std::string_view_literals;
    // The four-byte patterns are tested before the two-byte ones because FF FE 00 00 also begins
    // with FF FE, and "<\0\0\0" also begins with "<\0".
    if (startsWith(bytes, "\xFF\xFE\x00\x00"sv))
        return { Form::Utf32Le, true };
    if (startsWith(bytes, "\x00\x00\xFE\xFF"sv))
        return { Form::Utf32Be, true };
    if (startsWith(bytes, "\xFF\xFE"sv))
        return { Form::Utf16Le, true };
    if (startsWith(bytes, "\xFE\xFF"sv))
        return { Form::Utf16Be, true };
    if (startsWith(bytes, "<\x00\x00\x00"sv))
        return { Form::Utf32Le, false };
    if (startsWith(bytes, "\x00\x00\x00<"sv))
        return { Form::Utf32Be, false };
    if (startsWith(bytes, "<\x00"sv))
        return { Form::Utf16Le, false };
    if (startsWith(bytes, "\x00<"sv))
        return { Form::Utf16Be, false };
    // A UTF-8 mark is not recognised, so a part starting with one has no declaration seen and
    // stays UTF-8 with the mark kept in its bytes.
    const std::string name = declared(bytes);
    if (name == "iso-8859-1" || name == "latin1" || name == "latin-1")
        return { Form::Latin1, false };
    return { Form::Utf8, false };
}

int PartEncoding::unitSize() const
{
    return m_form == Form::Utf16Le || m_form == Form::Utf16Be ? 2
        : m_form == Form::Utf32Le || m_form == Form::Utf32Be  ? 4
                                                              : 1;
}

bool PartEncoding::bigEndian() const
{
    return m_form == Form::Utf16Be || m_form == Form::Utf32Be;
}

std::optional<std::string> PartEncoding::toUtf8(std::string bytes) const
{
    if (m_form == Form::Utf8)
        return bytes;
    std::string out;
    out.reserve(bytes.size());
    if (m_form == Form::Latin1) {
        for (unsigned char c : bytes)
            appendUtf8(out, c);
        return out;
    }
    const std::size_t unit = static_cast<std::size_t>(unitSize());
    if (bytes.size() % unit != 0)
        return std::nullopt;
    // Assembles one unit most significant byte first, reversing the bytes for little-endian, so
    // "<\0" reads 0x003C.
    const auto read = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < unit; ++k) {
            const auto b = static_cast<unsigned char>(bytes[at + (bigEndian() ? k : unit - 1 - k)]);
            v = (v << 8) | b;
        }
        return v;
    };
    for (std::size_t at = m_mark ? unit : 0; at < bytes.size(); at += unit) {
        std::uint32_t c = read(at);
        // A high surrogate needs a low one in the next unit: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600, and the extra 2 skips the low unit. A lone low surrogate, any
        // surrogate in UTF-32, or a value above 0x10FFFF makes the bytes invalid.
        if (unit == 2 && c >= 0xD800 && c < 0xDC00) {
            if (at + 2 >= bytes.size())
                return std::nullopt;
            const std::uint32_t low = read(at + 2);
            if (low < 0xDC00 || low >= 0xE000)
                return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            return std::nullopt;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string PartEncoding::fromUtf8(std::string text) const
{
    if (m_form == Form::Utf8)
        return text;
    std::string out;
    const std::size_t unit = static_cast<std::size_t>(unitSize());
    out.reserve(text.size() * unit + 4);
    // Writes the low byte first unless big-endian, so the mark 0xFEFF comes out as FF FE for
    // UTF-16LE and FF FE 00 00 for UTF-32LE.
    const auto write = [&](std::uint32_t v) {
        for (std::size_t k = 0; k < unit; ++k) {
            const std::size_t shift = 8 * (bigEndian() ? unit - 1 - k : k);
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    if (m_mark)
        write(0xFEFF);
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t c = nextUtf8(text, i);
        // of() never gives Latin-1 a mark, so only a byte or a decimal reference is written;
        // U+20AC becomes "&#8364;".
        if (m_form == Form::Latin1) {
            if (c < 0x100)
                out += static_cast<char>(c);
            else
                out += "&#" + std::to_string(c) + ";";
        } else if (unit == 2 && c >= 0x10000) {
            write(0xD800 + ((c - 0x10000) >> 10));
            write(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            write(c);
        }
    }
    return out;
}

// The value's range picks the length: 0xE9 is below 0x800, so it becomes two bytes, 0xC0|0x03 and
// 0x80|0x29, that is C3 A9.
void appendUtf8(std::string& out, std::uint32_t c)
{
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

} // namespace engine
