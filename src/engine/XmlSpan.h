#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

namespace engine {

// Where one element sits in a part's original bytes, so an edit can replace just that element
// (or just its content) and leave every other byte as it was.
struct XmlSpan {
    std::size_t start = 0; // '<' of the start tag
    std::size_t openEnd = 0; // just past the start tag's '>'
    std::size_t closeStart = 0; // '<' of the end tag (== openEnd .. for an empty element: end)
    std::size_t end = 0; // just past the element
    bool selfClosing = false;

    // Scans from the '<' at `start`; nullopt if the text there is not a complete element.
    static std::optional<XmlSpan> scan(std::string_view text, std::size_t start);
    // The span of `node`, located through pugixml's parse offset in `text` (UTF-8 parts only).
    static std::optional<XmlSpan> of(std::string_view text, pugi::xml_node node);
};

} // namespace engine
