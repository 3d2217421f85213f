#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

// One piece of an RTF file as the tokenizer cuts it, with the bytes it covers [begin, end).
struct Token {
    enum class Kind {
        Open, // {
        Close, // }
        Word, // \name or \nameN, with the space that ends it
        Symbol, // \ and one other character: \* \~ \- \{ ... (a line break after \ reads as \par)
        Text, // a run of plain bytes
        Hex, // \'hh: one byte of the document's code page, in `parameter`
        Unicode, // \uN with the fallback characters after it; the UTF-16 unit in `parameter`
        Binary, // \binN with its N bytes of data [dataBegin, end)
    };

    Kind kind = Kind::Text;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view name; // a Word's letters, a Symbol's character, a Text's bytes
    std::int64_t parameter = 0;
    bool hasParameter = false;
    std::size_t dataBegin = 0; // Binary only

    bool is(std::string_view word) const { return kind == Kind::Word && name == word; }
    // A toggle's value: on unless its parameter is 0.
    bool on() const { return !hasParameter || parameter != 0; }
};

} // namespace rtf
