/*
 * Extracts what a header or footer group shows a reader by walking its RTF tokens with a stack of
 * group frames. Each frame has a mode. In Output mode, text bytes wait in `pending` and are
 * converted with the code page when a Unicode escape, a special word or the end arrives. In
 * Instruction mode, text is collected per field in `instructions`; in Skip mode, everything is
 * dropped. When the group that opened a field instruction closes, the field's name becomes a
 * feature and is tested for a page number. Trailing line and cell ends are trimmed last.
 */
#include "BandText.h"

#include "CodePage.h"
#include "Destinations.h"
#include "Tokenizer.h"

#include <algorithm>
#include <cctype>

namespace rtf {

namespace {

enum class Mode { Output, Instruction, Skip };

// State of one open group: it starts with the outer mode and instruction index, and its first
// control word may change them.
struct Frame {
    Mode mode = Mode::Output;
    bool awaitingName = true;
    bool starred = false;
    int instruction = -1; // the field instruction its text goes to
    // True only in the \fldinst group itself, so the field name is read once, when that group
    // closes, not when groups nested in it close.
    bool ownsInstruction = false;
};

// What a group's opening control word makes of the text in it.
Mode modeOf(std::string_view word, bool starred, Mode outer)
{
    // Result groups show their text even inside an instruction group, unless an outer group is
    // already skipped.
    if (word == "fldrslt" || word == "shptxt" || word == "listtext" || word == "pntext")
        return outer == Mode::Skip ? Mode::Skip : Mode::Output;
    // Containers whose inner groups decide: they keep the outer mode, even though isDestination
    // lists them.
    if (word == "shpinst" || word == "field" || word == "shp")
        return outer;
    // Any \* group and any other listed destination is dropped, e.g. {\*\bkmkstart x} or {\fonttbl
    // ...}, as are \sp and \nonshppict groups.
    if (starred || Destinations::isDestination(word) || word == "sp" || word == "nonshppict")
        return Mode::Skip;
    return outer;
}

// Control words that stand for characters, as UTF-8: breaks become newlines, and cells and tabs
// become tabs; any other word gives null.
const char* special(std::string_view word)
{
    struct Named {
        std::string_view word;
        const char* text;
    };
    static constexpr Named named[]
        = { { "par", "\n" }, { "line", "\n" }, { "row", "\n" }, { "page", "\n" }, { "sect", "\n" }, { "tab", "\t" },
              { "cell", "\t" }, { "nestcell", "\t" }, { "emdash", "\u2014" }, { "endash", "\u2013" },
              { "bullet", "\u2022" }, { "lquote", "\u2018" }, { "rquote", "\u2019" }, { "ldblquote", "\u201C" },
              { "rdblquote", "\u201D" }, { "emspace", "\u2003" }, { "enspace", "\u2002" }, { "qmspace", "\u2005" } };
    for (const Named& each : named)
        if (each.word == word)
            return each.text;
    return nullptr;
}

} // namespace

std::string BandText::fieldName(std::string_view instruction)
{
    // Skips leading whitespace and stops at whitespace or a backslash: " PAGE  \\* MERGEFORMAT "
    // gives "PAGE"; an all-blank instruction gives an empty name.
    const auto begin = instruction.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    const auto end = instruction.find_first_of(" \t\r\n\\", begin);
    // When no delimiter follows, npos passed as the count takes the rest of the string.
    return std::string(instruction.substr(begin, end == std::string_view::npos ? end : end - begin));
}

bool BandText::isPageNumberField(std::string_view name)
{
    std::string upper(name);
    // Folds case byte by byte through unsigned char, so toupper gets a valid argument; "page" and
    // "Page" both match.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == "PAGE" || upper == "NUMPAGES" || upper == "SECTIONPAGES";
}

BandText BandText::of(std::string_view content, int codePage)
{
    BandText result;
    std::string pending; // bytes of the code page, converted when something else comes
    char16_t highSurrogate = 0;
    const auto flush = [&] {
        result.text += CodePage::toUtf8(pending, codePage);
        pending.clear();
    };
    // Adds a feature once, keeping the order of first appearance.
    const auto feature = [&](const std::string& name) {
        if (std::find(result.features.begin(), result.features.end(), name) == result.features.end())
            result.features.push_back(name);
    };
    // The bottom frame stands for the content itself, in Output mode; the size check below never
    // pops it, so an unmatched close brace cannot empty the stack.
    std::vector<Frame> frames(1);
    std::vector<std::string> instructions;
    Tokenizer tokens(content, {});
    Token token;
    while (tokens.next(token)) {
        if (token.kind == Token::Kind::Open) {
            // A new group takes the mode and field instruction of the one around it, but starts
            // fresh on awaitingName and starred.
            Frame inner;
            inner.mode = frames.back().mode;
            inner.instruction = frames.back().instruction;
            frames.push_back(inner);
            continue;
        }
        if (token.kind == Token::Kind::Close) {
            const Frame closing = frames.back();
            if (frames.size() > 1)
                frames.pop_back();
            // Only the \fldinst group's own close reads the collected text: {\fldinst PAGE} adds
            // "field PAGE" and sets pageNumber.
            if (closing.ownsInstruction) {
                const std::string name = fieldName(instructions[static_cast<std::size_t>(closing.instruction)]);
                if (!name.empty())
                    feature("field " + name);
                result.pageNumber = result.pageNumber || isPageNumberField(name);
            }
            continue;
        }
        Frame& frame = frames.back();
        // \* before the first control word marks an optional destination, which modeOf then skips.
        if (frame.awaitingName && token.kind == Token::Kind::Symbol && token.name == "*") {
            frame.starred = true;
            continue;
        }
        if (frame.awaitingName && token.kind == Token::Kind::Word) {
            frame.awaitingName = false;
            // A field instruction opens a new entry in `instructions`; nested groups inherit its
            // index and add to the same text.
            if (token.name == "fldinst") {
                frame.mode = frame.mode == Mode::Skip ? Mode::Skip : Mode::Instruction;
                frame.instruction = static_cast<int>(instructions.size());
                frame.ownsInstruction = true;
                instructions.emplace_back();
                continue;
            }
            // Pictures, shapes and objects are noted as features even though their content may
            // then be skipped.
            if (token.name == "pict" || token.name == "shp" || token.name == "object")
                feature("picture");
            frame.mode = modeOf(token.name, frame.starred, frame.mode);
            if (frame.mode == Mode::Skip)
                continue;
        }
        // A first token that is not a control word also ends the naming position.
        frame.awaitingName = false;
        if (frame.mode == Mode::Skip)
            continue;
        if (token.is("trowd") || token.is("intbl"))
            feature("table");
        // Instruction text keeps raw bytes: plain text, a hex escape as its byte, and an escaped
        // backslash, so switches such as \* stay readable; other tokens are dropped.
        if (frame.mode == Mode::Instruction) {
            std::string& instruction = instructions[static_cast<std::size_t>(frame.instruction)];
            if (token.kind == Token::Kind::Text)
                instruction += token.name;
            else if (token.kind == Token::Kind::Hex)
                instruction += static_cast<char>(token.parameter);
            else if (token.kind == Token::Kind::Symbol && token.name == "\\")
                instruction += '\\';
            continue;
        }
        switch (token.kind) {
        case Token::Kind::Text:
            // Line breaks in the RTF source are not content; an escaped CR or LF (a Symbol)
            // becomes a newline below.
            for (const char c : token.name)
                if (c != '\r' && c != '\n')
                    pending += c;
            break;
        case Token::Kind::Hex:
            pending += static_cast<char>(token.parameter);
            break;
        case Token::Kind::Unicode: {
            // Pending code-page bytes are converted first, so the output keeps document order.
            flush();
            const auto unit = static_cast<char16_t>(token.parameter);
            // A high surrogate waits for its low half and skips the clearing at the end of the
            // loop.
            if (unit >= 0xD800 && unit < 0xDC00) {
                highSurrogate = unit;
                continue;
            }
            // 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a lone surrogate
            // reaches appendUtf8, which writes U+FFFD.
            if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate)
                CodePage::appendUtf8(result.text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            else
                CodePage::appendUtf8(result.text, unit);
            break;
        }
        case Token::Kind::Symbol:
            // Escaped braces and backslash are literal; \~ adds byte 0xA0 and \_ a hyphen, both
            // converted later with the rest of pending.
            if (token.name == "\\" || token.name == "{" || token.name == "}")
                pending += token.name;
            else if (token.name == "~")
                pending += '\xA0';
            else if (token.name == "_")
                pending += '-';
            else if (token.name == "\r" || token.name == "\n")
                pending += '\n';
            break;
        case Token::Kind::Word:
            // \chpgn, the older page-number word, counts as a PAGE field.
            if (token.is("chpgn")) {
                feature("field PAGE");
                result.pageNumber = true;
            } else if (const char* text = special(token.name)) {
                flush();
                result.text += text;
            }
            break;
        default:
            break;
        }
        highSurrogate = 0;
    }
    // Converts the bytes still pending after the last token.
    flush();
    // A last paragraph mark or cell end shows nothing after it.
    while (!result.text.empty() && (result.text.back() == '\n' || result.text.back() == '\t'))
        result.text.pop_back();
    return result;
}

} // namespace rtf
