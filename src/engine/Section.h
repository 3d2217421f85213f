#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// One section of the body: its w:sectPr (null for a final section the body leaves implicit)
// and its own header/footer references, indexed [StoryKind][StorySlot]. The sectPr is a copy of
// the part's bytes [start, end) when `inPart`; a changed one replaces them when saved.
struct Section {
    pugi::xml_node sectPr;
    std::array<std::array<std::vector<pugi::xml_node>, 3>, 2> references;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool inPart = false;
    bool changed = false;
};

} // namespace engine
