#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace word97 {

// What emptying a header or footer story removes when its page numbers are kept: every
// paragraph but those that print a page number (a PAGE, NUMPAGES or SECTIONPAGES field), and
// the pictures and shape anchors in those. The kept paragraphs stay whole with their marks, then the story's guard
// mark; nothing is kept that would cut a field in two.
struct PageNumberCut {
    // Offsets into the story, ascending and apart: [from, to).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> removed;
    std::string refusal; // why the page numbers cannot be kept so; "" when they can

    // `characters` is the whole story with its guard mark; `paragraphRefusal` says why the
    // paragraph whose mark is at that offset cannot be kept where it stands, "" when it can.
    static PageNumberCut of(
        const std::u16string& characters, const std::function<std::string(std::size_t mark)>& paragraphRefusal);
};

} // namespace word97
