#pragma once

#include <pugixml.hpp>

#include <array>
#include <vector>

namespace engine {

// One section of the body: its w:sectPr (null for a final section the body leaves implicit)
// and its own header/footer references, indexed [StoryKind][StorySlot].
struct Section {
    pugi::xml_node sectPr;
    std::array<std::array<std::vector<pugi::xml_node>, 3>, 2> references;
    bool changed = false;
};

} // namespace engine
