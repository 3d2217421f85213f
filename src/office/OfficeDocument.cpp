#include "OfficeDocument.h"

#include "AtomicFile.h"
#include "EngineError.h"
#include "OfficeConnection.h"
#include "OfficeError.h"
#include "OfficeInteraction.h"
#include "OfficeUno.h"
#include "OfficeWatchdog.h"
#include "PageNumberText.h"
#include "SectionStarts.h"
#include "UnoText.h"
#include "WordBinarySections.h"
#include "WriteFailureReason.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyle.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCopy.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextSectionsSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <rtl/ref.hxx>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace css;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace office {

namespace {

beans::PropertyValue property(const char* name, const uno::Any& value)
{
    beans::PropertyValue result;
    result.Name = rtl::OUString::createFromAscii(name);
    result.Value = value;
    return result;
}

uno::Sequence<beans::PropertyValue> properties(std::initializer_list<beans::PropertyValue> values)
{
    uno::Sequence<beans::PropertyValue> result(static_cast<sal_Int32>(values.size()));
    std::copy(values.begin(), values.end(), result.getArray());
    return result;
}

rtl::OUString prefixed(Band band, const char* name)
{
    return (band == Band::Header ? rtl::OUString("Header") : rtl::OUString("Footer"))
        + rtl::OUString::createFromAscii(name);
}

template <typename T> T valueOr(const Reference<beans::XPropertySet>& set, const rtl::OUString& name, T fallback)
{
    T value = fallback;
    try {
        if (set->getPropertySetInfo()->hasPropertyByName(name))
            set->getPropertyValue(name) >>= value;
    } catch (const uno::Exception&) {
    }
    return value;
}

// Our failure for a call that came back with `e`; `ended` when LibreOffice itself went.
OfficeError failureOf(const std::string& path, unsigned generation, const OfficeWatchdog& watchdog,
    const std::string& what, const uno::Exception& e, bool ended)
{
    if (ended || watchdog.fired()) {
        OfficeConnection::lost(generation);
        if (watchdog.fired())
            return OfficeError::about(OfficeError::Kind::TimedOut, path,
                what + ": LibreOffice took longer than "
                    + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(watchdog.limit()).count())
                    + " seconds and was stopped.");
        return OfficeError::about(OfficeError::Kind::Lost, path, what + ": LibreOffice stopped working.");
    }
    const std::string detail = fromOUString(e.Message);
    return OfficeError::about(OfficeError::Kind::Edit, path,
        what + " by LibreOffice" + (detail.empty() ? std::string() : " (" + detail + ")") + ".");
}

// Loads hidden, without running macros, fetching linked content or asking anyone anything.
uno::Sequence<beans::PropertyValue> loadArguments(
    const rtl::Reference<OfficeInteraction>& interaction, bool readOnly = false)
{
    return properties({
        property("Hidden", uno::Any(true)),
        property("ReadOnly", uno::Any(readOnly)),
        property("MacroExecutionMode", uno::Any(sal_Int16(0))), // never run the document's macros
        property("UpdateDocMode", uno::Any(sal_Int16(0))), // never fetch linked content
        property("InteractionHandler", uno::Any(Reference<task::XInteractionHandler>(interaction.get()))),
    });
}

std::string sectionWord(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " section" : " sections");
}

// Switches change tracking off while we edit, so that what we remove is gone rather than shown
// as a tracked deletion; the document's own setting comes back afterwards.
class TrackingPaused {
public:
    explicit TrackingPaused(Reference<beans::XPropertySet> document)
        : m_document(std::move(document))
        , m_recording(valueOr(m_document, "RecordChanges", false))
    {
        if (m_recording)
            m_document->setPropertyValue("RecordChanges", uno::Any(false));
    }
    ~TrackingPaused()
    {
        try {
            if (m_recording)
                m_document->setPropertyValue("RecordChanges", uno::Any(true));
        } catch (const uno::Exception&) {
        }
    }
    TrackingPaused(const TrackingPaused&) = delete;
    TrackingPaused& operator=(const TrackingPaused&) = delete;

private:
    Reference<beans::XPropertySet> m_document;
    bool m_recording;
};

// A page style's texts of one band: every page's, the left pages' and the first page's own.
constexpr const char* bandTexts[] = { "Text", "TextLeft", "TextFirst" };

// The saving file's failures, worded as the engine words them, as this engine's own.
template <typename F> void asWriteFailure(F&& f)
{
    try {
        f();
    } catch (const engine::EngineError& e) {
        throw OfficeError(OfficeError::Kind::WriteFailed, e.what());
    }
}

// The bytes LibreOffice wrote, into the saving file.
void copyInto(engine::AtomicFile& file, const std::string& source, const std::string& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw engine::EngineError::make(engine::EngineError::Kind::WriteFailed, target,
            "what LibreOffice wrote cannot be read: " + engine::WriteFailureReason(errno));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(in);
            throw engine::EngineError::make(engine::EngineError::Kind::WriteFailed, target,
                "what LibreOffice wrote cannot be read: " + engine::WriteFailureReason(error));
        }
        if (got == 0)
            break;
        try {
            file.write(buffer.data(), static_cast<std::size_t>(got));
        } catch (...) {
            ::close(in);
            throw;
        }
    }
    ::close(in);
}

} // namespace

struct OfficeDocument::Uno {
    Reference<frame::XModel> model;
    Reference<frame::XDesktop2> desktop; // that loaded it
    Reference<uno::XComponentContext> context; // of the connection it was loaded through

    Reference<container::XNameAccess> pageStyles() const
    {
        Reference<style::XStyleFamiliesSupplier> families(model, UNO_QUERY_THROW);
        return Reference<container::XNameAccess>(
            families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    }
    Reference<beans::XPropertySet> pageStyle(const std::string& name) const
    {
        return Reference<beans::XPropertySet>(pageStyles()->getByName(toOUString(name)), UNO_QUERY_THROW);
    }
    std::string firstPageStyle() const
    {
        Reference<text::XTextDocument> document(model, UNO_QUERY_THROW);
        const Reference<text::XText> body = document->getText();
        Reference<beans::XPropertySet> cursor(body->createTextCursorByRange(body->getStart()), UNO_QUERY_THROW);
        rtl::OUString name;
        cursor->getPropertyValue("PageStyleName") >>= name;
        return fromOUString(name);
    }
    Reference<beans::XPropertySet> settings() const
    {
        Reference<lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
        return Reference<beans::XPropertySet>(
            factory->createInstance("com.sun.star.text.DocumentSettings"), UNO_QUERY_THROW);
    }
    // LibreOffice starts a first page of its own as a copy of what the page showed, both bands,
    // with copies of the objects anchored there.
    void unshareFirstPage(const Reference<beans::XPropertySet>& style) const
    {
        outsideBody.reset();
        style->setPropertyValue("FirstIsShared", uno::Any(false));
    }
    // What each section shows, in body order, whatever the page styles are named: whether its
    // first page and its left pages have stories of their own, and which bands are on.
    static std::vector<std::string> sectionsOf(const Reference<frame::XModel>& document)
    {
        Reference<style::XStyleFamiliesSupplier> families(document, UNO_QUERY_THROW);
        Reference<container::XNameAccess> styles(
            families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
        const auto describe = [&](const rtl::OUString& name) {
            Reference<beans::XPropertySet> style(styles->getByName(name), UNO_QUERY_THROW);
            rtl::OUString follow;
            style->getPropertyValue("FollowStyle") >>= follow;
            // Page 1 in a style of its own, followed by the section's style, is a first page of its own.
            const bool firstStyle = !follow.isEmpty() && follow != name && styles->hasByName(follow);
            Reference<beans::XPropertySet> body
                = firstStyle ? Reference<beans::XPropertySet>(styles->getByName(follow), UNO_QUERY_THROW) : style;
            const bool firstOwn = firstStyle || !valueOr(body, "FirstIsShared", true);
            // Only what shows counts: a band that is on but empty everywhere shows as one that is off.
            const auto shows = [](const Reference<beans::XPropertySet>& set, const rtl::OUString& property) {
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
                } catch (const uno::RuntimeException&) { // a text that is not there ("no text available")
                }
                return false;
            };
            std::string text;
            for (Band band : { Band::Header, Band::Footer }) {
                if (!valueOr(body, prefixed(band, "IsOn"), false)
                    && !(firstStyle && valueOr(style, prefixed(band, "IsOn"), false)))
                    continue;
                const bool left = !valueOr(body, prefixed(band, "IsShared"), true);
                const bool shown = shows(body, prefixed(band, "Text"))
                    || (left && shows(body, prefixed(band, "TextLeft")))
                    || (firstStyle ? shows(style, prefixed(band, "Text"))
                                   : firstOwn && shows(body, prefixed(band, "TextFirst")));
                if (!shown)
                    continue;
                text += band == Band::Header ? "header" : " footer";
                if (firstOwn)
                    text += " with a first page of its own";
                if (left)
                    text += " with even pages of their own";
            }
            return text.empty() ? std::string("no header or footer") : text;
        };
        std::vector<std::string> sections;
        std::map<rtl::OUString, std::string> described; // sections often share a page style
        for (const rtl::OUString& name : sectionStarts(document)) {
            auto known = described.find(name);
            if (known == described.end() && styles->hasByName(name))
                known = described.emplace(name, describe(name)).first;
            if (known != described.end())
                sections.push_back(known->second);
        }
        return sections;
    }
    Reference<beans::XPropertySet> documentProperties() const
    {
        return Reference<beans::XPropertySet>(model, UNO_QUERY_THROW);
    }
    // The frames and shapes anchored in a text.
    std::vector<Reference<text::XTextContent>> anchoredIn(const Reference<text::XText>& text) const
    {
        std::vector<Reference<text::XTextContent>> found;
        const auto& candidates = anchoredOutsideBody();
        if (candidates.empty())
            return found;
        Reference<text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
        Reference<text::XTextRange> start;
        try {
            start = text->getStart();
        } catch (const uno::RuntimeException&) { // a text that is not there ("no text available")
            return found;
        }
        for (const Anchored& each : candidates) {
            try {
                compare->compareRegionStarts(start, each.anchor); // in the text, or in a table of it
                found.push_back(each.shape);
            } catch (const lang::IllegalArgumentException&) {
            }
        }
        return found;
    }
    struct Anchored {
        Reference<text::XTextContent> shape;
        Reference<text::XTextRange> anchor;
    };
    // Every frame and shape anchored outside the body (in headers and footers, frames, notes),
    // with its anchor, looked up once: a long document may hold hundreds in its body and its
    // tables, and edits only ever remove ones.
    const std::vector<Anchored>& anchoredOutsideBody() const
    {
        if (outsideBody)
            return *outsideBody;
        Reference<text::XTextDocument> document(model, UNO_QUERY_THROW);
        const Reference<text::XText> body = document->getText();
        Reference<text::XTextRangeCompare> inBody(body, UNO_QUERY_THROW);
        const Reference<text::XTextRange> bodyStart = body->getStart();
        Reference<drawing::XDrawPageSupplier> pages(model, UNO_QUERY_THROW);
        // Writer's one draw page holds every frame and shape; the interface is merely old.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const auto drawPage = pages->getDrawPage();
#pragma GCC diagnostic pop
        std::vector<Anchored> found;
        for (sal_Int32 i = 0, n = drawPage->getCount(); i < n; ++i) {
            Reference<text::XTextContent> shape(drawPage->getByIndex(i), UNO_QUERY);
            const Reference<text::XTextRange> anchor = shape.is() ? shape->getAnchor() : nullptr;
            if (!anchor.is() || anchor->getText() == body)
                continue;
            try {
                inBody->compareRegionStarts(bodyStart, anchor); // in a cell of a body table
            } catch (const lang::IllegalArgumentException&) {
                found.push_back({ shape, anchor });
            }
        }
        return *(outsideBody = std::move(found));
    }
    mutable std::optional<std::vector<Anchored>> outsideBody;

    // What a text shows besides its words, once each: "picture", "table", "field PAGE"...
    std::vector<std::string> featuresOf(const Reference<text::XText>& text) const
    {
        std::vector<std::string> found;
        const auto add = [&](const std::string& feature) {
            if (std::find(found.begin(), found.end(), feature) == found.end())
                found.push_back(feature);
        };
        if (!anchoredIn(text).empty())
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
    void clearText(const Reference<text::XText>& text, bool keepPageNumbers, const std::string& path) const
    {
        const auto anchoredHere = [&] { return anchoredIn(text); };
        bool keeping = false;
        if (keepPageNumbers) {
            const std::string why = PageNumberText::outOfReach(text, anchoredHere());
            if (!why.empty())
                throw OfficeError::about(
                    OfficeError::Kind::Unsupported, path, "cannot keep its page numbers: " + why + ".");
            keeping = !PageNumberText::paragraphs(text).empty();
        }
        // A text box is a shape and a frame that go together: the frame refuses to go alone
        // and goes with its shape.
        const auto anchored = anchoredHere();
        for (const auto& shape : anchored) {
            try {
                shape->dispose();
            } catch (const lang::DisposedException&) {
            } catch (const uno::RuntimeException&) {
            }
        }
        // Looked up afresh: what is gone must not be asked for its anchor again.
        if (!anchored.empty())
            outsideBody.reset();
        if (!anchoredHere().empty())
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
            outsideBody.reset();
        if (!keeping)
            text->setString(rtl::OUString());
        for (const auto& paragraph : others)
            if (paragraph.is())
                paragraph->dispose();
    }
};

template <typename F> auto OfficeDocument::guarded(const char* what, F&& f) const -> decltype(f())
{
    try {
        const OfficeWatchdog::Call watched(*m_watchdog);
        return f();
    } catch (const OfficeError&) {
        throw;
    } catch (const lang::DisposedException& e) {
        throw failureOf(m_path, m_generation, *m_watchdog, std::string("could not be ") + what, e, true);
    } catch (const uno::Exception& e) {
        throw failureOf(
            m_path, m_generation, *m_watchdog, std::string("could not be ") + what, e, m_watchdog->processEnded());
    }
}

OfficeDocument::OfficeDocument(std::string path, std::unique_ptr<Uno> uno, OfficeFormat format, unsigned generation,
    std::string scratchFolder, std::shared_ptr<OfficeWatchdog> watchdog)
    : m_path(std::move(path))
    , m_uno(std::move(uno))
    , m_format(std::move(format))
    , m_generation(generation)
    , m_scratchFolder(std::move(scratchFolder))
    , m_watchdog(std::move(watchdog))
{
    if (m_format.downgraded)
        m_warnings.push_back("\"" + m_path + "\" was saved as a Word 97-2003 document: LibreOffice cannot write "
            + m_format.displayName + ".");
}

OfficeDocument::~OfficeDocument()
{
    try {
        Reference<util::XCloseable> closeable(m_uno->model, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
    } catch (...) {
        // The office may be gone already; nothing of ours is left open then.
    }
}

std::unique_ptr<OfficeDocument> OfficeDocument::open(OfficeConnection& office, const std::string& path)
{
    return open(office, path, false);
}

std::unique_ptr<OfficeDocument> OfficeDocument::openToRead(OfficeConnection& office, const std::string& path)
{
    return open(office, path, true);
}

std::unique_ptr<OfficeDocument> OfficeDocument::open(OfficeConnection& office, const std::string& path, bool readOnly)
{
    const std::shared_ptr<OfficeWatchdog> watchdog = office.watchdog();
    try {
        const OfficeWatchdog::Call watched(*watchdog);
        return load(office, path, readOnly);
    } catch (const OfficeError&) {
        throw;
    } catch (const lang::DisposedException& e) {
        throw failureOf(path, office.generation(), *watchdog, "could not be opened", e, true);
    } catch (const uno::Exception& e) {
        if (watchdog->fired() || !office.alive())
            throw failureOf(path, office.generation(), *watchdog, "could not be opened", e, true);
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path,
            "could not be opened by LibreOffice (" + fromOUString(e.Message) + ").");
    }
}

std::unique_ptr<OfficeDocument> OfficeDocument::load(OfficeConnection& office, const std::string& path, bool readOnly)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path, "cannot be read (the file does not exist).");
    const rtl::Reference<OfficeInteraction> interaction = new OfficeInteraction;
    const uno::Sequence<beans::PropertyValue> arguments = loadArguments(interaction, readOnly);
    Reference<lang::XComponent> component;
    std::string detail;
    try {
        component = office.uno().desktop->loadComponentFromURL(fileUrl(path), "_blank", 0, arguments);
    } catch (const lang::DisposedException&) {
        throw;
    } catch (const uno::Exception& e) {
        detail = fromOUString(e.Message);
    }
    if (interaction->passwordAsked()) {
        if (component.is())
            Reference<util::XCloseable>(component, UNO_QUERY_THROW)->close(true);
        throw OfficeError::about(OfficeError::Kind::PasswordNeeded, path,
            "needs a password to open; remove the password in the program that made it first.");
    }
    if (!component.is() && (office.watchdog()->fired() || !office.alive()))
        throw failureOf(path, office.generation(), *office.watchdog(), "could not be opened", uno::Exception(), true);
    if (!component.is())
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path,
            "could not be opened by LibreOffice; it may be damaged"
                + (detail.empty() ? std::string() : " (" + detail + ")") + ".");

    auto uno = std::make_unique<Uno>();
    uno->model.set(component, UNO_QUERY);
    uno->desktop = office.uno().desktop;
    uno->context = office.uno().context;
    if (!uno->model.is()) {
        Reference<util::XCloseable>(component, UNO_QUERY_THROW)->close(true);
        throw OfficeError::about(OfficeError::Kind::Unsupported, path,
            "is not a Word document (LibreOffice reads it as another kind of document).");
    }
    return adopt(path, std::move(uno), office.generation(), office.scratchFolder(), office.watchdog());
}

std::unique_ptr<OfficeDocument> OfficeDocument::adopt(const std::string& path, std::unique_ptr<Uno> uno,
    unsigned generation, std::string scratchFolder, std::shared_ptr<OfficeWatchdog> watchdog)
{
    const Reference<frame::XModel> model = uno->model;
    const auto refused
        = [&](const std::string& text) { return OfficeError::about(OfficeError::Kind::Unsupported, path, text); };
    OfficeFormat format;
    try {
        Reference<lang::XServiceInfo> info(model, UNO_QUERY);
        if (!info.is() || !info->supportsService("com.sun.star.text.TextDocument"))
            throw refused("is not a Word document (LibreOffice reads it as another kind of document).");

        rtl::OUString filter;
        for (const auto& argument : model->getArgs())
            if (argument.Name == "FilterName")
                argument.Value >>= filter;
        rtl::OUString displayName;
        try {
            Reference<container::XNameAccess> filters(
                Reference<lang::XMultiServiceFactory>(uno->context->getServiceManager(), UNO_QUERY_THROW)
                    ->createInstance("com.sun.star.document.FilterFactory"),
                UNO_QUERY_THROW);
            uno::Sequence<beans::PropertyValue> description;
            filters->getByName(filter) >>= description;
            for (const auto& entry : description)
                if (entry.Name == "UIName")
                    entry.Value >>= displayName;
        } catch (const uno::Exception&) {
        }
        format = OfficeFormat::forImportFilter(fromOUString(filter), fromOUString(displayName));
        if (!format.refusal.empty())
            throw refused("cannot be saved: " + format.refusal + ".");
        if (format.exportFilter.empty())
            throw refused(
                "is a " + format.displayName + " file, not a Word document that can be saved in its own format.");
    } catch (...) {
        // However it fails, the document goes: a read-back would otherwise stay open in LibreOffice.
        try {
            Reference<util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
        } catch (...) {
        }
        throw;
    }
    std::unique_ptr<OfficeDocument> document(new OfficeDocument(
        path, std::move(uno), std::move(format), generation, std::move(scratchFolder), std::move(watchdog)));
    // Read from the file itself, which a read-back's `path` holds too by now.
    if (document->m_format.exportFilter.rfind("MS Word 97", 0) == 0) // and its templates
        document->m_wordSections = word97::wordBinarySectionCount(path);
    return document;
}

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
                views.push_back({ type, fromOUString(text->getString()), m_uno->featuresOf(text),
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
                m_uno->clearText(text, keepPageNumbers, m_path);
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
        m_uno->unshareFirstPage(style);
    });
}

int OfficeDocument::protection() const
{
    return guarded("read", [&] {
        if (valueOr(m_uno->settings(), "ProtectForm", false))
            return Forms;
        Reference<beans::XPropertySet> document(m_uno->model, UNO_QUERY_THROW);
        const auto key = valueOr(document, "RedlineProtectionKey", uno::Sequence<sal_Int8>());
        if (valueOr(document, "RecordChanges", false) && key.hasElements())
            return TrackedChanges;
        return NoProtection;
    });
}

void OfficeDocument::unprotect()
{
    const int current = protection();
    if (current == TrackedChanges)
        throw OfficeError::about(OfficeError::Kind::Protected, m_path,
            "cannot be unprotected because its tracked changes are protected with a password.");
    if (current == Forms)
        guarded("unprotected", [&] {
            m_liftedForms = true;
            Reference<text::XTextSectionsSupplier> supplier(m_uno->model, UNO_QUERY_THROW);
            const auto sections = supplier->getTextSections();
            for (const rtl::OUString& name : sections->getElementNames())
                if (valueOr(Reference<beans::XPropertySet>(sections->getByName(name), UNO_QUERY_THROW), "IsProtected",
                        false))
                    m_liftedSections.push_back(fromOUString(name));
            protect(false);
        });
}

void OfficeDocument::protect(bool on)
{
    if (!m_liftedForms)
        return;
    m_uno->settings()->setPropertyValue("ProtectForm", uno::Any(on));
    // Word 97 export turns forms protection back on for any protected section.
    Reference<text::XTextSectionsSupplier> supplier(m_uno->model, UNO_QUERY_THROW);
    const auto sections = supplier->getTextSections();
    for (const std::string& name : m_liftedSections)
        if (sections->hasByName(toOUString(name)))
            Reference<beans::XPropertySet>(sections->getByName(toOUString(name)), UNO_QUERY_THROW)
                ->setPropertyValue("IsProtected", uno::Any(on));
}

void OfficeDocument::saveAs(const std::string& path, bool syncBeforeReplacing)
{
    engine::AtomicFile::Options options;
    options.syncBeforeReplacing = syncBeforeReplacing;
    std::optional<engine::AtomicFile> file;
    asWriteFailure([&] { file.emplace(path, options); });
    // LibreOffice writes into a folder of its own, so nothing of its making is ever left beside
    // the document; the result is then copied into our temporary file and renamed into place.
    static unsigned saves = 0;
    const std::string written = m_scratchFolder + "/saved-" + std::to_string(++saves);
    m_readBack.reset();
    std::unique_ptr<Uno> readBack;
    // Closed unless it is kept for a next pass: it must not outlive a failed save.
    const auto close = [](std::unique_ptr<Uno>& kept) {
        try {
            if (kept)
                Reference<util::XCloseable>(kept->model, UNO_QUERY_THROW)->close(true);
        } catch (...) {
        }
        kept.reset();
    };
    const auto removeWritten = [&] { ::unlink(written.c_str()); };
    try {
        guarded("saved", [&] {
            const uno::Sequence<beans::PropertyValue> arguments = properties({
                property("FilterName", uno::Any(toOUString(m_format.exportFilter))),
                property("Overwrite", uno::Any(true)),
            });
            // The result keeps the protection the document came with.
            protect(true);
            try {
                Reference<frame::XStorable>(m_uno->model, UNO_QUERY_THROW)->storeToURL(fileUrl(written), arguments);
            } catch (...) {
                protect(false);
                throw;
            }
            protect(false);
            keptSections(written);
            readBack = keptStructure(written);
        });
        asWriteFailure([&] {
            copyInto(*file, written, path);
            file->commit();
        });
    } catch (...) {
        close(readBack);
        removeWritten();
        throw;
    }
    removeWritten();
    // What LibreOffice read back is what a fresh open of the saved file gives: read as the
    // format it was written in, with the protection and the change tracking the file holds.
    try {
        m_readBack = guarded(
            "read back", [&] { return adopt(path, std::move(readBack), m_generation, m_scratchFolder, m_watchdog); });
    } catch (const OfficeError&) { // the document read back went with it
    }
}

std::unique_ptr<OfficeDocument> OfficeDocument::takeReadBack()
{
    return std::move(m_readBack);
}

std::unique_ptr<OfficeDocument::Uno> OfficeDocument::keptStructure(const std::string& written) const
{
    // LibreOffice's writers do not keep every structure its readers take (sections merged,
    // even and odd pages or a first page of their own dropped): read the result back, and
    // rather fail than save a document changed beyond its headers and footers.
    const std::vector<std::string> ours = Uno::sectionsOf(m_uno->model);
    const rtl::Reference<OfficeInteraction> interaction = new OfficeInteraction;
    Reference<frame::XModel> saved(
        m_uno->desktop->loadComponentFromURL(fileUrl(written), "_blank", 0, loadArguments(interaction)), UNO_QUERY);
    if (!saved.is())
        throw OfficeError::about(
            OfficeError::Kind::WriteFailed, m_path, "could not be saved: LibreOffice cannot read back what it wrote.");
    std::vector<std::string> theirs;
    try {
        theirs = Uno::sectionsOf(saved);
    } catch (...) {
        Reference<util::XCloseable>(saved, UNO_QUERY_THROW)->close(true);
        throw;
    }
    const auto kept = [&] {
        auto uno = std::make_unique<Uno>();
        uno->model = saved;
        uno->desktop = m_uno->desktop;
        uno->context = m_uno->context;
        return uno;
    };
    // A band that shows only here is left to what it shows on the pages; what differs in a
    // band that shows in both, or shows only in the result, is a change.
    const auto differs = [](const std::string& mine, const std::string& written) {
        return mine != written && written != "no header or footer";
    };
    std::size_t i = 0;
    while (i < ours.size() && i < theirs.size() && !differs(ours[i], theirs[i]))
        ++i;
    if (ours.size() == theirs.size() && i == ours.size())
        return kept();
    Reference<util::XCloseable>(saved, UNO_QUERY_THROW)->close(true);
    std::string what;
    if (ours.size() != theirs.size()) {
        what = "it has " + sectionWord(ours.size()) + ", and LibreOffice would save " + sectionWord(theirs.size());
    } else {
        what = "LibreOffice would change how section " + std::to_string(i + 1) + " lays out its headers and footers (\""
            + ours[i] + "\" would become \"" + theirs[i] + "\")";
    }
    throw OfficeError::about(OfficeError::Kind::Unsupported, m_path,
        "cannot be saved as " + m_format.displayName + " without changing it: " + what + ".");
}

void OfficeDocument::keptSections(const std::string& written) const
{
    // LibreOffice has no Word sections of its own: it reads them into page styles and text areas
    // and makes sections again when it writes, not always as many. Its own read-back cannot see
    // that, as it merges the same way; the section tables of both files can.
    if (!m_wordSections)
        return;
    const auto theirs = word97::wordBinarySectionCount(written);
    std::string what;
    if (!theirs) {
        what = "LibreOffice wrote a file whose sections cannot be read back";
    } else if (*theirs != *m_wordSections) {
        Reference<text::XTextSectionsSupplier> supplier(m_uno->model, UNO_QUERY_THROW);
        const bool textAreas = supplier->getTextSections()->getElementNames().hasElements();
        what = "it has " + sectionWord(*m_wordSections) + ", and LibreOffice would save " + sectionWord(*theirs);
        if (textAreas && *theirs > *m_wordSections)
            what += " (it writes its protected or multi-column text areas as sections of their own)";
        else if (textAreas)
            what += " (it keeps sections that continue on the same page as text areas and merges them)";
    } else {
        return;
    }
    throw OfficeError::about(OfficeError::Kind::Unsupported, m_path,
        "cannot be saved as " + m_format.displayName + " without changing it: " + what + ".");
}

void OfficeDocument::exportCopy(const std::string& path, const std::string& filter) const
{
    guarded("exported", [&] {
        const uno::Sequence<beans::PropertyValue> arguments = properties({
            property("FilterName", uno::Any(toOUString(filter))),
            property("Overwrite", uno::Any(true)),
        });
        Reference<frame::XStorable>(m_uno->model, UNO_QUERY_THROW)->storeToURL(fileUrl(path), arguments);
    });
}

} // namespace office
