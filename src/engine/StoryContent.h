#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace engine {

// What a header or footer element (w:hdr or w:ftr, wherever it is stored) holds, read from its
// parsed XML: the questions every engine for WordprocessingML's vocabulary asks of a story.
class StoryContent {
public:
    // Whether emptying would find nothing to remove: one paragraph with at most a style.
    static bool empty(pugi::xml_node root);
    // What shows besides text, in document order, once each: "picture", "table", "field PAGE".
    static std::vector<std::string> features(pugi::xml_node root);
    // The one paragraph an emptied story holds, in the root's prefix: it keeps only the first
    // paragraph's style, so the empty story keeps its usual height.
    static std::string emptyParagraph(pugi::xml_node root);
};

} // namespace engine
