#pragma once

#include <string>
#include <string_view>

namespace rtf {

// What stays of a header or footer group's content when its page numbers are kept: its paragraphs
// that print one (a PAGE, NUMPAGES or SECTIONPAGES field, or \chpgn), whole, with their
// properties and the text around the field, in their order; pictures, shapes and objects in them
// go. A paragraph reaches from the end of the previous one to its \par, counted over the
// content's own top-level pieces (a group that holds a \par ends the paragraph it stands in).
struct KeptParagraphs {
    std::string bytes; // the kept paragraphs; "" when there are none
    std::string outOfReach; // why they cannot be kept so ("" when they can): one in a table or a shape

    static KeptParagraphs of(std::string_view content);
};

} // namespace rtf
