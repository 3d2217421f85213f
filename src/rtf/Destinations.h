#pragma once

#include "StoryRef.h"

#include <optional>
#include <string_view>

namespace rtf {

// What the control word opening a group makes of it.
struct Destinations {
    // Whether the group holds something other than the text flow it stands in (a font table, a
    // picture, a field instruction, a footnote...): no section break or header inside it counts.
    static bool isDestination(std::string_view word);

    struct BandName {
        engine::StoryKind kind;
        engine::StorySlot slot;
    };
    // A header or footer group's kind and the pages it serves: \header and \headerr the odd (or
    // all) pages, \headerl the even ones, \headerf the first; the same for footers.
    static std::optional<BandName> band(std::string_view word);
};

} // namespace rtf
