#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a part's XML bytes are encoded: UTF-8, UTF-16 or UTF-32 (either byte order, with or
// without a byte-order mark, told apart as XML 1.0 appendix F does), or Latin-1 when the
// declaration names it. The engine reads and edits UTF-8 text and writes edited parts back in
// the part's own encoding, with the mark it had.
class PartEncoding {
public:
    PartEncoding() = default; // UTF-8 without a mark
    static PartEncoding of(std::string_view bytes);

    bool isUtf8() const { return m_form == Form::Utf8; }
    // The text as UTF-8 without a mark (a UTF-8 part is returned as it is); nullopt if the
    // bytes are not valid in their encoding.
    std::optional<std::string> toUtf8(std::string bytes) const;
    // UTF-8 text back in this encoding, with the mark the part had. A character Latin-1 lacks
    // becomes a character reference.
    std::string fromUtf8(std::string text) const;

private:
    enum class Form { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };
    PartEncoding(Form form, bool mark)
        : m_form(form)
        , m_mark(mark)
    {
    }
    int unitSize() const;
    bool bigEndian() const;

    Form m_form = Form::Utf8;
    bool m_mark = false;
};

// Appends code point c (up to U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, std::uint32_t c);

} // namespace engine
