#pragma once

namespace engine {

enum class StoryKind { Header, Footer };

// Which pages of a section a story serves: w:type="first", "default" (odd or all) and "even".
enum class StorySlot { First, Default, Even };

// One header or footer slot of one section (0-based, in document order).
struct StoryRef {
    int section = 0;
    StoryKind kind = StoryKind::Header;
    StorySlot slot = StorySlot::Default;

    friend bool operator==(const StoryRef&, const StoryRef&) = default;
};

} // namespace engine
