#include "SectionStarts.h"
#include <algorithm>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XPropertyReplace.hpp>
#include <com/sun/star/util/XSearchable.hpp>

namespace office {

using namespace css;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

struct Start {
    Reference<text::XTextRange> at;
    rtl::OUString pageStyle;
};

rtl::OUString pageDescOf(const Reference<beans::XPropertySet>& element)
{
    rtl::OUString name;
    try {
        element->getPropertyValue("PageDescName") >>= name;
    } catch (const uno::Exception&) { // an element that cannot start a page style
    }
    return name;
}

} // namespace

std::vector<rtl::OUString> sectionStarts(const Reference<frame::XModel>& document)
{
    Reference<text::XTextDocument> textDocument(document, UNO_QUERY_THROW);
    const Reference<text::XText> body = textDocument->getText();
    std::vector<Start> starts;

    // Paragraphs: with value search off, the search finds every paragraph that sets the
    // attribute at all, whatever page style it names, in body order (and in headers, frames
    // and cells too, which are no section starts).
    Reference<util::XSearchable> searchable(document, UNO_QUERY_THROW);
    const Reference<util::XSearchDescriptor> descriptor = searchable->createSearchDescriptor();
    Reference<util::XPropertyReplace> attributes(descriptor, UNO_QUERY_THROW);
    beans::PropertyValue pageDesc;
    pageDesc.Name = "PageDescName";
    pageDesc.Value <<= rtl::OUString();
    attributes->setSearchAttributes(uno::Sequence<beans::PropertyValue>(&pageDesc, 1));
    attributes->setValueSearch(false);
    descriptor->setSearchString(rtl::OUString());
    if (const Reference<container::XIndexAccess> found = searchable->findAll(descriptor); found.is()) {
        for (sal_Int32 i = 0, n = found->getCount(); i < n; ++i) {
            Reference<text::XTextRange> range(found->getByIndex(i), UNO_QUERY);
            if (!range.is() || range->getText() != body)
                continue;
            const rtl::OUString name = pageDescOf(Reference<beans::XPropertySet>(range, UNO_QUERY));
            if (!name.isEmpty())
                starts.push_back({ range, name });
        }
    }

    // Tables hold the attribute themselves, where no paragraph search reaches. A table's anchor
    // is no range of the body's own text, so only the body can tell whether it holds it.
    Reference<text::XTextRangeCompare> compare(body, UNO_QUERY_THROW);
    const auto inBody = [&](const Reference<text::XTextRange>& range) {
        try {
            compare->compareRegionStarts(body->getStart(), range);
            return true;
        } catch (const lang::IllegalArgumentException&) {
            return false;
        }
    };
    bool tables = false;
    Reference<text::XTextTablesSupplier> supplier(document, UNO_QUERY_THROW);
    const Reference<container::XIndexAccess> all(supplier->getTextTables(), UNO_QUERY_THROW);
    for (sal_Int32 i = 0, n = all->getCount(); i < n; ++i) {
        Reference<text::XTextContent> table(all->getByIndex(i), UNO_QUERY);
        if (!table.is())
            continue;
        const rtl::OUString name = pageDescOf(Reference<beans::XPropertySet>(table, UNO_QUERY));
        const Reference<text::XTextRange> anchor = name.isEmpty() ? nullptr : table->getAnchor();
        if (anchor.is() && inBody(anchor)) {
            starts.push_back({ anchor, name });
            tables = true;
        }
    }
    if (tables)
        std::stable_sort(starts.begin(), starts.end(),
            [&](const Start& a, const Start& b) { return compare->compareRegionStarts(a.at, b.at) > 0; });

    // Page 1 shows the style the body starts in, whether or not its first element names one.
    std::vector<rtl::OUString> names;
    Reference<container::XEnumerationAccess> elements(body, UNO_QUERY_THROW);
    const Reference<container::XEnumeration> first = elements->createEnumeration();
    if (!first->hasMoreElements()
        || pageDescOf(Reference<beans::XPropertySet>(first->nextElement(), UNO_QUERY)).isEmpty()) {
        Reference<beans::XPropertySet> cursor(body->createTextCursorByRange(body->getStart()), UNO_QUERY_THROW);
        rtl::OUString style;
        cursor->getPropertyValue("PageStyleName") >>= style;
        if (!style.isEmpty())
            names.push_back(style);
    }
    for (const Start& start : starts)
        names.push_back(start.pageStyle);
    return names;
}

} // namespace office
