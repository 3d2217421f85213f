/*
 * Tells whether a header or footer text prints a page number, page count or section page count
 * field, through UNO enumeration. paragraphs walks the text's top-level elements and keeps the
 * paragraphs that have such a field among their text portions. outOfReach looks past those
 * paragraphs, into each table's cells and into the text of each anchored object, and returns a
 * reason for the first field found there. Cell texts go back through outOfReach, so a field in a
 * table nested inside a cell is found as well.
 */
#include "PageNumberText.h"

#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XTextTable.hpp>

using namespace css;
using uno::Reference;
using uno::UNO_QUERY;

namespace office {

namespace {

// Elements that do not offer XServiceInfo count as no field.
bool isPageNumberField(const uno::Any& field)
{
    Reference<lang::XServiceInfo> info(field, UNO_QUERY);
    return info.is()
        && (info->supportsService("com.sun.star.text.textfield.PageNumber")
            || info->supportsService("com.sun.star.text.textfield.PageCount")
            || info->supportsService("com.sun.star.text.textfield.PageCountRange"));
}

bool holdsPageNumber(const Reference<container::XEnumerationAccess>& paragraph)
{
    // Fields sit on text portions, not on the paragraph, so each portion's type is checked before
    // its TextField is read.
    for (const auto portions = paragraph->createEnumeration(); portions->hasMoreElements();) {
        Reference<beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
        if (!portion.is())
            continue;
        try {
            rtl::OUString type;
            // A portion that does not support the property skips to the next one through the catch
            // below, not out of the loop.
            portion->getPropertyValue("TextPortionType") >>= type;
            if (type == "TextField" && isPageNumberField(portion->getPropertyValue("TextField")))
                return true;
        } catch (const beans::UnknownPropertyException&) {
            // A shape's text may have portions without fields at all.
        }
    }
    return false;
}

bool tableHoldsPageNumber(const Reference<text::XTextTable>& table)
{
    // A cell counts when a table nested in it holds a field, or when one of its own paragraphs
    // does.
    for (const rtl::OUString& name : table->getCellNames()) {
        Reference<text::XText> cell(table->getCellByName(name), UNO_QUERY);
        // The empty anchored list limits this check to tables; objects anchored inside cells are
        // not looked at.
        if (cell.is() && !PageNumberText::outOfReach(cell, {}).empty())
            return true;
        if (cell.is() && !PageNumberText::paragraphs(cell).empty())
            return true;
    }
    return false;
}

} // namespace

bool PageNumberText::holds(const Reference<uno::XInterface>& paragraph)
{
    Reference<lang::XServiceInfo> info(paragraph, UNO_QUERY);
    Reference<container::XEnumerationAccess> portions(paragraph, UNO_QUERY);
    // The Paragraph service check makes tables and other elements of the enumeration answer false
    // here, even when they have portions.
    return info.is() && info->supportsService("com.sun.star.text.Paragraph") && portions.is()
        && holdsPageNumber(portions);
}

std::vector<Reference<text::XTextContent>> PageNumberText::paragraphs(const Reference<text::XText>& text)
{
    std::vector<Reference<text::XTextContent>> found;
    Reference<container::XEnumerationAccess> all(text, UNO_QUERY);
    if (!all.is())
        return found;
    // Only the text's own top-level elements are checked; paragraphs inside tables are left to
    // outOfReach.
    for (const auto each = all->createEnumeration(); each->hasMoreElements();) {
        Reference<text::XTextContent> element(each->nextElement(), UNO_QUERY);
        if (element.is() && holds(element))
            found.push_back(element);
    }
    return found;
}

std::string PageNumberText::outOfReach(
    const Reference<text::XText>& text, const std::vector<Reference<text::XTextContent>>& anchored)
{
    Reference<container::XEnumerationAccess> all(text, UNO_QUERY);
    // Tables are checked first, so when a text has a numbered table and a numbered frame, the
    // table's reason is the one returned.
    if (all.is())
        for (const auto each = all->createEnumeration(); each->hasMoreElements();) {
            Reference<text::XTextTable> table(each->nextElement(), UNO_QUERY);
            if (table.is() && tableHoldsPageNumber(table))
                return "a page number stands in a table";
        }
    for (const auto& object : anchored) {
        Reference<text::XText> inner(object, UNO_QUERY);
        // An anchored object without its own text, such as a shape without a text interface, is
        // skipped; one with text counts for a field in its own paragraphs or in a table inside it.
        if (inner.is() && (!paragraphs(inner).empty() || !outOfReach(inner, {}).empty()))
            return "a page number stands in a frame or text box";
    }
    return {};
}

} // namespace office
