#include "OfficeDocument.h"

#include "OfficeDocumentUno.h"
#include "PageNumberText.h"

#include <com/sun/star/style/XStyle.hpp>

#include <algorithm>
#include <set>

using namespace css;

namespace office {

namespace {

// A page style's texts of one band: every page's, the left pages' and the first page's own.
constexpr const char* bandTexts[] = { "Text", "TextLeft", "TextFirst" };

// What a text of `document` shows besides its words, once each: "picture", "table", "field PAGE"...
std::vector<std::string> featuresOf(const OfficeDocument::Uno& document, const Reference<text::XText>& text)
{
    std::vector<std::string> found;
    const auto add = [&](const std::string& feature) {
        if (std::find(found.begin(), found.end(), feature) == found.end())
            found.push_back(feature);
    };
    if (!document.anchoredIn(text).empty())
        add("picture");
    Reference<container::XEnumerationAccess> paragraphs(text, UNO_QUERY_THROW);
    for (const auto each = paragraphs->createEnumeration(); each->hasMoreElements();) {
        const uno::Any element = each->nextElement();
        Reference<lang::XServiceInfo> info(element, UNO_QUERY);
        if (info.is() && info->supportsService("com.sun.star.text.TextTable"))
            add("table");
        Reference<container::XEnumerationAccess> portions(element, UNO_QUERY);
        if (!portions.is() || !info.is() || !info->supportsService("com.sun.star.text.Paragraph"))
            continue;
        for (const auto portion = portions->createEnumeration(); portion->hasMoreElements();) {
            Reference<beans::XPropertySet> properties(portion->nextElement(), UNO_QUERY);
            if (!properties.is() || valueOr(properties, "TextPortionType", rtl::OUString()) != "TextField")
                continue;
            Reference<lang::XServiceInfo> field(properties->getPropertyValue("TextField"), UNO_QUERY);
            if (!field.is())
                continue;
            if (field->supportsService("com.sun.star.text.textfield.PageNumber"))
                add("field PAGE");
            else if (field->supportsService("com.sun.star.text.textfield.PageCount"))
                add("field NUMPAGES");
            else if (field->supportsService("com.sun.star.text.textfield.PageCountRange"))
                add("field SECTIONPAGES");
            else
                add("field");
        }
    }
    return found;
}

// Removes everything a text holds: objects anchored in it, its tables, then its text. With
// `keepPageNumbers`, its paragraphs that print a page number stay (objects anchored in them
// go); a page number in a table or frame fails the document, named by `path`, untouched.
void clearText(const OfficeDocument::Uno& document, const Reference<text::XText>& text, bool keepPageNumbers,
    const std::string& path)
{
    bool keeping = false;
    if (keepPageNumbers) {
        const std::string why = PageNumberText::outOfReach(text, document.anchoredIn(text));
        if (!why.empty())
            throw OfficeError::about(
                OfficeError::Kind::PageNumbersOutOfReach, path, "cannot keep its page numbers: " + why + ".");
        keeping = !PageNumberText::paragraphs(text).empty();
    }
    // A text box is a shape and a frame that go together: the frame refuses to go alone
    // and goes with its shape.
    const auto anchored = document.anchoredIn(text);
    for (const auto& shape : anchored) {
        try {
            shape->dispose();
        } catch (const uno::RuntimeException&) { // gone already, with its frame
        }
    }
    if (!anchored.empty())
        document.forgetAnchored();
    if (!document.anchoredIn(text).empty())
        throw uno::RuntimeException("an object anchored in the header or footer could not be removed");
    Reference<container::XEnumerationAccess> paragraphs(text, UNO_QUERY_THROW);
    std::vector<Reference<text::XTextContent>> tables, others;
    for (const auto each = paragraphs->createEnumeration(); each->hasMoreElements();) {
        Reference<lang::XServiceInfo> element(each->nextElement(), UNO_QUERY);
        if (element.is() && element->supportsService("com.sun.star.text.TextTable"))
            tables.emplace_back(element, UNO_QUERY);
        else if (keeping && element.is() && !PageNumberText::holds(element))
            others.emplace_back(element, UNO_QUERY);
    }
    for (const auto& table : tables)
        if (table.is())
            table->dispose();
    if (!tables.empty()) // objects in their cells went with them
        document.forgetAnchored();
    if (!keeping)
        text->setString(rtl::OUString());
    for (const auto& paragraph : others)
        if (paragraph.is())
            paragraph->dispose();
}

} // namespace

std::vector<OfficeStory> OfficeDocument::shownStories(Band band) const
{
    return guarded("read", [&] {
        const std::string first = m_uno->firstPageStyle();
        const auto firstStyle = m_uno->pageStyle(first);
        std::vector<OfficeStory> stories;
        if (valueOr(firstStyle, prefixed(band, "IsOn"), false) && !valueOr(firstStyle, "FirstIsShared", true))
            stories.push_back({ first, true });
        stories.push_back({ first, false });
        const auto styles = m_uno->pageStyles();
        // A page style that only follows another one (the rest of a section whose first page has
        // a style of its own) is not "in use" to LibreOffice, yet its pages show it.
        std::set<rtl::OUString> shown;
        for (const rtl::OUString& name : styles->getElementNames()) {
            Reference<style::XStyle> style(styles->getByName(name), UNO_QUERY_THROW);
            for (rtl::OUString next = name; style->isInUse() && shown.insert(next).second;) {
                Reference<beans::XPropertySet> properties(styles->getByName(next), UNO_QUERY_THROW);
                rtl::OUString follow;
                properties->getPropertyValue("FollowStyle") >>= follow;
                if (follow.isEmpty() || !styles->hasByName(follow))
                    break;
                next = follow;
            }
        }
        for (const rtl::OUString& name : styles->getElementNames()) {
            if (fromOUString(name) == first || !shown.count(name))
                continue;
            Reference<beans::XPropertySet> properties(styles->getByName(name), UNO_QUERY_THROW);
            if (valueOr(properties, prefixed(band, "IsOn"), false))
                stories.push_back({ fromOUString(name), false });
        }
        return stories;
    });
}

std::vector<OfficeStoryView> OfficeDocument::describeStory(Band band, const OfficeStory& story) const
{
    return guarded("read", [&] {
        const auto style = m_uno->pageStyle(story.pageStyle);
        std::vector<OfficeStoryView> views;
        if (!valueOr(style, prefixed(band, "IsOn"), false))
            return views;
        const auto view = [&](const char* type, const char* name) {
            Reference<text::XText> text(style->getPropertyValue(prefixed(band, name)), UNO_QUERY);
            if (text.is())
                views.push_back({ type, fromOUString(text->getString()), featuresOf(*m_uno, text),
                    PageNumberText::outOfReach(text, m_uno->anchoredIn(text)) });
        };
        const bool firstOwn = !valueOr(style, "FirstIsShared", true);
        if (story.firstPageOnly || firstOwn)
            view("first", firstOwn ? "TextFirst" : "Text");
        if (story.firstPageOnly)
            return views;
        if (!valueOr(style, prefixed(band, "IsShared"), true))
            view("even", "TextLeft");
        view("default", "Text");
        return views;
    });
}

void OfficeDocument::clearStory(Band band, const OfficeStory& story, bool keepPageNumbers)
{
    guarded("changed", [&] {
        const auto style = m_uno->pageStyle(story.pageStyle);
        if (!valueOr(style, prefixed(band, "IsOn"), false))
            return;
        // Emptied for good, not marked as a tracked deletion that still shows.
        const TrackingPaused paused(m_uno->documentProperties());
        // Only the texts are emptied: switching the band off and on would also reset how the
        // page style shares its first and left pages, and so change the other band.
        for (const char* name : bandTexts) {
            if (story.firstPageOnly && std::string(name) != "TextFirst")
                continue;
            Reference<text::XText> text(style->getPropertyValue(prefixed(band, name)), UNO_QUERY);
            if (text.is())
                clearText(*m_uno, text, keepPageNumbers, m_path);
        }
    });
}

void OfficeDocument::setDifferentFirstPage()
{
    guarded("changed", [&] {
        const std::string name = m_uno->firstPageStyle();
        const auto style = m_uno->pageStyle(name);
        rtl::OUString follow;
        style->getPropertyValue("FollowStyle") >>= follow;
        // Already its own: a first page variant, or a page style of page 1 alone.
        if (!valueOr(style, "FirstIsShared", true) || (!follow.isEmpty() && fromOUString(follow) != name))
            return;
        // LibreOffice writes a page style's own first page to Word 97 and OpenDocument, not to
        // RTF; a page style of page 1 alone it writes as a section of its own, which would add one.
        if (m_format.exportFilter == "Rich Text Format")
            throw OfficeError::about(OfficeError::Kind::Unsupported, m_path,
                "has no first page of its own, and LibreOffice cannot save one in RTF; "
                "remove the headers or footers from all pages instead.");
        const TrackingPaused paused(m_uno->documentProperties());
        // LibreOffice starts a first page of its own as a copy of what the page showed, both
        // bands, with copies of the objects anchored there.
        m_uno->forgetAnchored();
        style->setPropertyValue("FirstIsShared", uno::Any(false));
    });
}

} // namespace office
