#pragma once

#include "OdfNames.h"
#include "StoryRef.h"

#include <array>
#include <cstddef>
#include <string>

namespace odf {

// A style:master-page: its name, the one that follows it (style:next-style-name), the namespaces
// in force inside it, and its bands by kind and slot (indices into the document's bands; -1: none).
struct MasterPage {
    std::string name;
    std::string next;
    OdfNames::Scope scope;
    std::array<std::array<int, 3>, 2> bands { { { -1, -1, -1 }, { -1, -1, -1 } } };
    // Per kind: past the last band of that kind, where a first-page band would go; its elements' prefix.
    std::array<std::size_t, 2> after { 0, 0 };
    std::array<std::string, 2> prefix;

    int& band(engine::StoryKind kind, engine::StorySlot slot)
    {
        return bands[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
    }
    int band(engine::StoryKind kind, engine::StorySlot slot) const
    {
        return bands[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
    }
};

} // namespace odf
