#pragma once

#include "StoryRef.h"

#include <cstddef>

namespace rtf {

// One header or footer group as the file holds it: "{" at `open`, the control word naming it,
// its content [contentBegin, close), and "}" at `close`.
struct Band {
    engine::StoryKind kind = engine::StoryKind::Header;
    engine::StorySlot slot = engine::StorySlot::Default;
    int section = 0;
    std::size_t open = 0;
    std::size_t contentBegin = 0;
    std::size_t close = 0;
};

} // namespace rtf
