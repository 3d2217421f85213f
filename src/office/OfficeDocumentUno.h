#pragma once

// The UNO side of an OfficeDocument and the helpers of its calls; private to the office engine.
#include "OfficeConnection.h"
#include "OfficeDocument.h"
#include "OfficeError.h"
#include "OfficeInteraction.h"
#include "OfficeWatchdog.h"
#include "UnoText.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextSectionsSupplier.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <rtl/ref.hxx>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace office {

namespace uno = css::uno;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

// The document as LibreOffice holds it: closed there when this goes, however that comes.
struct OfficeDocument::Uno {
    Uno(Reference<css::frame::XModel> model, Reference<css::frame::XDesktop2> desktop,
        Reference<uno::XComponentContext> context)
        : model(std::move(model))
        , desktop(std::move(desktop))
        , context(std::move(context))
    {
    }
    ~Uno()
    {
        try {
            if (const Reference<css::util::XCloseable> closeable { model, UNO_QUERY }; closeable.is())
                closeable->close(true);
        } catch (...) {
            // The office may be gone already; nothing of ours is left open then.
        }
    }
    Uno(const Uno&) = delete;
    Uno& operator=(const Uno&) = delete;

    Reference<css::container::XNameAccess> pageStyles() const
    {
        Reference<css::style::XStyleFamiliesSupplier> families(model, UNO_QUERY_THROW);
        return { families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW };
    }
    Reference<css::beans::XPropertySet> pageStyle(const std::string& name) const
    {
        return { pageStyles()->getByName(toOUString(name)), UNO_QUERY_THROW };
    }
    std::string firstPageStyle() const
    {
        Reference<css::text::XTextDocument> document(model, UNO_QUERY_THROW);
        const Reference<css::text::XText> body = document->getText();
        Reference<css::beans::XPropertySet> cursor(body->createTextCursorByRange(body->getStart()), UNO_QUERY_THROW);
        rtl::OUString name;
        cursor->getPropertyValue("PageStyleName") >>= name;
        return fromOUString(name);
    }
    Reference<css::beans::XPropertySet> settings() const
    {
        Reference<css::lang::XMultiServiceFactory> factory(model, UNO_QUERY_THROW);
        return { factory->createInstance("com.sun.star.text.DocumentSettings"), UNO_QUERY_THROW };
    }
    Reference<css::beans::XPropertySet> documentProperties() const { return { model, UNO_QUERY_THROW }; }

    // The frames and shapes anchored in a text.
    std::vector<Reference<css::text::XTextContent>> anchoredIn(const Reference<css::text::XText>& text) const
    {
        std::vector<Reference<css::text::XTextContent>> found;
        const auto& candidates = anchoredOutsideBody();
        if (candidates.empty())
            return found;
        Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
        Reference<css::text::XTextRange> start;
        try {
            start = text->getStart();
        } catch (const css::lang::DisposedException&) {
            throw;
        } catch (const uno::RuntimeException&) { // a text that is not there ("no text available")
            return found;
        }
        for (const Anchored& each : candidates) {
            try {
                compare->compareRegionStarts(start, each.anchor); // in the text, or in a table of it
                found.push_back(each.shape);
            } catch (const css::lang::IllegalArgumentException&) {
            }
        }
        return found;
    }
    // Looked up afresh next time: what an edit removed (or copied) is not asked for its anchor.
    void forgetAnchored() const { m_outsideBody.reset(); }

    const Reference<css::frame::XModel> model;
    const Reference<css::frame::XDesktop2> desktop; // that loaded it
    const Reference<uno::XComponentContext> context; // of the connection it was loaded through

private:
    struct Anchored {
        Reference<css::text::XTextContent> shape;
        Reference<css::text::XTextRange> anchor;
    };
    // Every frame and shape anchored outside the body (in headers and footers, frames, notes),
    // with its anchor, looked up once: a long document may hold hundreds in its body and its
    // tables, and edits only ever remove ones.
    const std::vector<Anchored>& anchoredOutsideBody() const
    {
        if (m_outsideBody)
            return *m_outsideBody;
        Reference<css::text::XTextDocument> document(model, UNO_QUERY_THROW);
        const Reference<css::text::XText> body = document->getText();
        Reference<css::text::XTextRangeCompare> inBody(body, UNO_QUERY_THROW);
        const Reference<css::text::XTextRange> bodyStart = body->getStart();
        Reference<css::drawing::XDrawPageSupplier> pages(model, UNO_QUERY_THROW);
        // Writer's one draw page holds every frame and shape; the interface is merely old.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const auto drawPage = pages->getDrawPage();
#pragma GCC diagnostic pop
        std::vector<Anchored> found;
        for (sal_Int32 i = 0, n = drawPage->getCount(); i < n; ++i) {
            Reference<css::text::XTextContent> shape(drawPage->getByIndex(i), UNO_QUERY);
            const Reference<css::text::XTextRange> anchor = shape.is() ? shape->getAnchor() : nullptr;
            if (!anchor.is() || anchor->getText() == body)
                continue;
            try {
                inBody->compareRegionStarts(bodyStart, anchor); // in a cell of a body table
            } catch (const css::lang::IllegalArgumentException&) {
                found.push_back({ shape, anchor });
            }
        }
        return *(m_outsideBody = std::move(found));
    }
    mutable std::optional<std::vector<Anchored>> m_outsideBody;
};

inline uno::Sequence<css::beans::PropertyValue> properties(
    std::initializer_list<std::pair<const char*, uno::Any>> values)
{
    uno::Sequence<css::beans::PropertyValue> result(static_cast<sal_Int32>(values.size()));
    auto* out = result.getArray();
    for (const auto& [name, value] : values)
        *out++ = { rtl::OUString::createFromAscii(name), 0, value, css::beans::PropertyState_DIRECT_VALUE };
    return result;
}

// A band's property: "HeaderIsOn", "FooterText"...
inline rtl::OUString prefixed(Band band, const char* name)
{
    return (band == Band::Header ? rtl::OUString("Header") : rtl::OUString("Footer"))
        + rtl::OUString::createFromAscii(name);
}

// The value of a property the set may lack or refuse to give, `fallback` then. A dead bridge is
// no missing property: it fails the call.
template <typename T> T valueOr(const Reference<css::beans::XPropertySet>& set, const rtl::OUString& name, T fallback)
{
    T value = fallback;
    try {
        if (set->getPropertySetInfo()->hasPropertyByName(name))
            set->getPropertyValue(name) >>= value;
    } catch (const css::lang::DisposedException&) {
        throw;
    } catch (const uno::Exception&) {
    }
    return value;
}

// Switches change tracking off while we edit, so that what we remove is gone rather than shown
// as a tracked deletion; the document's own setting comes back afterwards.
class TrackingPaused {
public:
    explicit TrackingPaused(Reference<css::beans::XPropertySet> document)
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
    Reference<css::beans::XPropertySet> m_document;
    bool m_recording;
};

// Loads hidden, without running macros, fetching linked content or asking anyone anything;
// relative links are read against `baseUrl`, the document's own place.
inline uno::Sequence<css::beans::PropertyValue> loadArguments(
    const rtl::Reference<OfficeInteraction>& interaction, bool readOnly, const rtl::OUString& baseUrl)
{
    return properties({
        { "Hidden", uno::Any(true) },
        { "ReadOnly", uno::Any(readOnly) },
        { "MacroExecutionMode", uno::Any(sal_Int16(0)) }, // never run the document's macros
        { "UpdateDocMode", uno::Any(sal_Int16(0)) }, // never fetch linked content
        { "InteractionHandler", uno::Any(Reference<css::task::XInteractionHandler>(interaction.get())) },
        { "DocumentBaseURL", uno::Any(baseUrl) },
    });
}

// Our failure for a call on `path` that came back with `e`: of `kind`, `what` ("could not be
// saved") by LibreOffice; or, when LibreOffice itself went (`ended`) or was stopped for taking
// too long, the loss of the connection of that generation.
inline OfficeError failureOf(OfficeError::Kind kind, const std::string& path, unsigned generation,
    const OfficeWatchdog& watchdog, const std::string& what, const uno::Exception& e, bool ended)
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
    return OfficeError::about(
        kind, path, what + " by LibreOffice" + (detail.empty() ? std::string() : " (" + detail + ")") + ".");
}

// Runs the calls of f within the watchdog's limit; what fails leaves as an OfficeError naming `path`.
template <typename F>
auto guardedCall(OfficeError::Kind kind, const std::string& path, unsigned generation, OfficeWatchdog& watchdog,
    const std::string& what, F&& f) -> decltype(f())
{
    try {
        const OfficeWatchdog::Call watched(watchdog);
        return f();
    } catch (const OfficeError&) {
        throw;
    } catch (const css::lang::DisposedException& e) {
        throw failureOf(kind, path, generation, watchdog, what, e, true);
    } catch (const uno::Exception& e) {
        throw failureOf(kind, path, generation, watchdog, what, e, watchdog.processEnded());
    }
}

template <typename F> auto OfficeDocument::guarded(const char* what, F&& f) const -> decltype(f())
{
    return guardedCall(OfficeError::Kind::Edit, m_path, m_generation, *m_watchdog, std::string("could not be ") + what,
        std::forward<F>(f));
}

} // namespace office
