#pragma once

#include <pugixml.hpp>

#include <string>

namespace engine {

// The plain text a reader sees in a story: w:t runs, tabs and breaks, one line per paragraph,
// the preferred branch of mc:AlternateContent only, and watermark text (v:textpath).
class StoryText {
public:
    static std::string of(pugi::xml_node root);
};

} // namespace engine
