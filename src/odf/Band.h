#pragma once

#include "StoryRef.h"

#include <cstddef>
#include <optional>
#include <string>

namespace odf {

// One header or footer element of a master page (style:header, style:header-left,
// style:header-first and the footer three), where it stands in the styles' text and what it holds.
struct Band {
    engine::StoryKind kind = engine::StoryKind::Header;
    engine::StorySlot slot = engine::StorySlot::Default; // header-first: First, header-left: Even
    bool displayed = true; // style:display (which LibreOffice does not heed)
    std::size_t start = 0; // '<' of its start tag
    std::size_t openEnd = 0; // past its start tag
    std::size_t closeStart = 0; // '<' of its end tag (openEnd when self-closing)
    bool selfClosing = false;
    std::string declarations; // the namespace declarations on its own start tag
    std::string content; // its elements as the file holds them (for one added: as copied)
    std::optional<std::string> edited; // its content once emptied

    // Added by us: its qualified name and where it goes; it has no bytes in the file.
    bool added = false;
    std::string name;
    std::size_t insertAt = 0;

    const std::string& current() const { return edited ? *edited : content; }
};

} // namespace odf
