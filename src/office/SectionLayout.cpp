#include "SectionLayout.h"

#include "OfficeDocumentUno.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/util/XPropertyReplace.hpp>
#include <com/sun/star/util/XSearchable.hpp>

#include <algorithm>
#include <map>

using namespace css;

namespace office {

namespace {

struct Start {
    Reference<text::XTextRange> at;
    rtl::OUString pageStyle;
};

// The page style an element starts; "" for one that starts none or cannot start one.
rtl::OUString pageDescOf(const Reference<beans::XPropertySet>& element)
{
    return valueOr(element, "PageDescName", rtl::OUString());
}

// The page style each section of a Writer document's body starts with, in body order: page 1's,
// then that of every paragraph or table that starts a new page style. A document with hundreds
// of pages may have thousands of paragraphs and only a few such starts, and every call crosses
// to LibreOffice, so they are found by LibreOffice's own attribute search rather than by
// walking the body.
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
    attributes->setSearchAttributes(properties({ { "PageDescName", uno::Any(rtl::OUString()) } }));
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

// Whether a band's text shows anything: words, or a table.
bool shows(const Reference<beans::XPropertySet>& set, const rtl::OUString& property)
{
    try {
        Reference<text::XText> text(set->getPropertyValue(property), UNO_QUERY);
        if (!text.is())
            return false;
        if (!text->getString().isEmpty())
            return true;
        Reference<container::XEnumerationAccess> paragraphs(text, UNO_QUERY_THROW);
        for (const auto each = paragraphs->createEnumeration(); each->hasMoreElements();) {
            Reference<lang::XServiceInfo> element(each->nextElement(), UNO_QUERY);
            if (element.is() && element->supportsService("com.sun.star.text.TextTable"))
                return true;
        }
    } catch (const lang::DisposedException&) {
        throw;
    } catch (const uno::RuntimeException&) { // a text that is not there ("no text available")
    }
    return false;
}

SectionLayout layoutOf(const Reference<container::XNameAccess>& styles, const rtl::OUString& name)
{
    Reference<beans::XPropertySet> style(styles->getByName(name), UNO_QUERY_THROW);
    rtl::OUString follow;
    style->getPropertyValue("FollowStyle") >>= follow;
    // Page 1 in a style of its own, followed by the section's style, is a first page of its own.
    const bool firstStyle = !follow.isEmpty() && follow != name && styles->hasByName(follow);
    Reference<beans::XPropertySet> body
        = firstStyle ? Reference<beans::XPropertySet>(styles->getByName(follow), UNO_QUERY_THROW) : style;
    const bool firstOwn = firstStyle || !valueOr(body, "FirstIsShared", true);
    SectionLayout layout;
    for (Band band : { Band::Header, Band::Footer }) {
        if (!valueOr(body, prefixed(band, "IsOn"), false)
            && !(firstStyle && valueOr(style, prefixed(band, "IsOn"), false)))
            continue;
        const bool left = !valueOr(body, prefixed(band, "IsShared"), true);
        if (shows(body, prefixed(band, "Text")) || (left && shows(body, prefixed(band, "TextLeft")))
            || (firstStyle ? shows(style, prefixed(band, "Text"))
                           : firstOwn && shows(body, prefixed(band, "TextFirst"))))
            (band == Band::Header ? layout.header : layout.footer) = { true, left };
    }
    layout.firstPageOwn = firstOwn && !layout.showsNothing();
    return layout;
}

} // namespace

std::string SectionLayout::text() const
{
    const auto describe = [this](const BandLayout& band, const char* name) {
        return !band.shown ? std::string()
                           : name + std::string(firstPageOwn ? " with a first page of its own" : "")
                + (band.evenPagesOwn ? " with even pages of their own" : "");
    };
    const std::string text = describe(header, "header") + describe(footer, " footer");
    return text.empty() ? "no header or footer" : text;
}

std::vector<SectionLayout> SectionLayout::of(const OfficeDocument::Uno& document)
{
    const auto styles = document.pageStyles();
    std::vector<SectionLayout> sections;
    std::map<rtl::OUString, SectionLayout> described; // sections often share a page style
    for (const rtl::OUString& name : sectionStarts(document.model)) {
        auto known = described.find(name);
        if (known == described.end() && styles->hasByName(name))
            known = described.emplace(name, layoutOf(styles, name)).first;
        if (known != described.end())
            sections.push_back(known->second);
    }
    return sections;
}

} // namespace office
