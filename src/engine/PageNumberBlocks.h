#pragma once

#include <pugixml.hpp>

#include <vector>

namespace engine {

// What a header or footer keeps when it is emptied but its page numbers are kept: each
// paragraph that prints a page number (see PageNumberFields), with its text and fields and
// formatting, and nothing else. Pictures, shapes and text boxes go, also from a kept
// paragraph. A page-number paragraph inside a table cell or a text box is moved out to the
// story's level, where its table or its text box's anchor stood; content controls and custom
// XML around kept paragraphs stay, holding just those.
class PageNumberBlocks {
public:
    // The story-level blocks to keep, in order, as copies made in `scratch` (namespace
    // declarations they relied on carried along); empty when the story prints no page number.
    // The story under `root` is pruned on the way: its part is to be replaced by the result.
    static std::vector<pugi::xml_node> of(pugi::xml_node root, pugi::xml_document& scratch);
};

} // namespace engine
