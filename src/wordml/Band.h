#pragma once

#include "StoryRef.h"

#include <cstddef>
#include <string>

namespace wordml {

// One w:hdr or w:ftr of a section's properties, where the file holds it: its start tag's '<',
// its content [openEnd, closeStart) and its end. A self-closing one has no content.
struct Band {
    int section = 0;
    engine::StoryKind kind = engine::StoryKind::Header;
    engine::StorySlot slot = engine::StorySlot::Default;
    std::size_t start = 0;
    std::size_t openEnd = 0;
    std::size_t closeStart = 0;
    std::size_t end = 0;
    bool selfClosing = false;
    std::size_t slash = 0; // of a self-closing one's "/>"
    std::string name; // qualified, as written
};

} // namespace wordml
