#pragma once

// UNO headers; private to the office engine.
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>

#include <string>
#include <vector>

namespace office {

// The paragraphs of a header or footer text that print a page number: those holding a page
// number, page count or section page count field (LibreOffice's PageNumber, PageCount and
// PageCountRange text fields).
class PageNumberText {
public:
    // Whether one paragraph (an element of a text's enumeration) holds such a field.
    static bool holds(const css::uno::Reference<css::uno::XInterface>& paragraph);
    // The text's own paragraphs that hold such a field, in order; none when it prints none.
    static std::vector<css::uno::Reference<css::text::XTextContent>> paragraphs(
        const css::uno::Reference<css::text::XText>& text);
    // Why the text's page numbers cannot be kept as its own paragraphs ("" when they can): one
    // stands in a table, or in a frame or shape among `anchored` (the objects anchored in it).
    static std::string outOfReach(const css::uno::Reference<css::text::XText>& text,
        const std::vector<css::uno::Reference<css::text::XTextContent>>& anchored);
};

} // namespace office
