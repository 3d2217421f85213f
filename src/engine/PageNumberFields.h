#pragma once

#include <pugixml.hpp>

#include <string_view>
#include <vector>

namespace engine {

// The paragraphs of a story that print a page number: a PAGE, NUMPAGES or SECTIONPAGES field
// (any case, any switches), simple or complex, nested in other fields, hyperlinks, content
// controls, smart tags or inserted runs. The preferred branch of mc:AlternateContent only;
// deleted runs do not count.
class PageNumberFields {
public:
    // Whether a field instruction (" PAGE \* MERGEFORMAT ") is one of the page-number fields.
    static bool isPageNumber(std::string_view instruction);
    // The innermost paragraphs holding (a part of) such a field, in document order. A complex
    // field spread over paragraphs marks each paragraph holding one of its field characters or
    // its instruction.
    static std::vector<pugi::xml_node> paragraphs(pugi::xml_node root);
};

} // namespace engine
