/*
 * Finds an element's byte range in raw XML text with a light scan. tagEnd skips quoted attribute
 * values to find where a tag ends. scan counts nesting depth, stepping past comments, CDATA and
 * processing instructions, until the matching end tag. of starts the scan at the position pugixml
 * recorded for a node.
 */
#include "XmlSpan.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Past the '>' of the tag opening at `pos` (which holds '<'); npos if it never ends.
std::size_t tagEnd(std::string_view text, std::size_t pos, bool& selfClosing)
{
    char quote = 0;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // A '/' just before '>' marks an empty-element tag such as <w:br/>.
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    return npos;
}

std::size_t skipPast(std::string_view text, std::size_t pos, std::string_view terminator)
{
    const auto at = text.find(terminator, pos);
    return at == npos ? npos : at + terminator.size();
}

} // namespace

std::optional<XmlSpan> XmlSpan::scan(std::string_view text, std::size_t start)
{
    if (start >= text.size() || text[start] != '<')
        return std::nullopt;
    XmlSpan span;
    span.start = start;
    span.openEnd = tagEnd(text, start, span.selfClosing);
    if (span.openEnd == npos)
        return std::nullopt;
    if (span.selfClosing) {
        span.closeStart = span.end = span.openEnd;
        return span;
    }
    // Each non-empty start tag adds one level and each end tag removes one; the end tag that
    // brings depth to 0 closes the element.
    int depth = 1;
    std::size_t pos = span.openEnd;
    while (pos != npos) {
        pos = text.find('<', pos);
        if (pos == npos)
            break;
        const std::string_view rest = text.substr(pos);
        if (rest.substr(0, 4) == "<!--") {
            pos = skipPast(text, pos + 4, "-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            pos = skipPast(text, pos + 9, "]]>");
        } else if (rest.substr(0, 2) == "<?") {
            pos = skipPast(text, pos + 2, "?>");
        } else if (rest.substr(0, 2) == "</") {
            const std::size_t close = pos;
            pos = skipPast(text, pos, ">");
            if (--depth == 0 && pos != npos) {
                span.closeStart = close;
                span.end = pos;
                return span;
            }
        } else {
            bool selfClosing = false;
            // A tag that never ends leaves pos at npos, which ends the loop and gives nullopt.
            pos = tagEnd(text, pos, selfClosing);
            if (!selfClosing)
                ++depth;
        }
    }
    return std::nullopt;
}

std::optional<XmlSpan> XmlSpan::of(std::string_view text, pugi::xml_node node)
{
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 1 || static_cast<std::size_t>(offset) > text.size())
        return std::nullopt;
    const std::string_view name = node.name();
    // The recorded offset may fall on the '<' or on the name just after it, so both are tried; the
    // node's name must follow the '<'.
    for (std::ptrdiff_t at : { offset - 1, offset }) {
        const auto pos = static_cast<std::size_t>(at);
        if (text[pos] == '<' && text.substr(pos + 1, name.size()) == name)
            return scan(text, pos);
    }
    return std::nullopt;
}

} // namespace engine
