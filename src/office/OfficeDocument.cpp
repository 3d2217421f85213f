/*
 * Opens a document in the shared LibreOffice through its desktop, accepts it only as a text
 * document whose import filter maps to a savable format, and wraps the model in an OfficeDocument.
 * open and openToRead run load inside guardedCall with the connection's watchdog, turning failures
 * into OfficeError. load makes the UNO call with an interaction handler and sorts out why nothing
 * came back, while adopt judges the model and its format. unprotect notes what form protection it
 * lifted in m_liftedForms and m_liftedSections, and protect(on) sets exactly those back to `on`.
 */
#include "OfficeDocument.h"

#include "OfficeDocumentUno.h"
#include "OfficeUno.h"
#include "WordBinarySections.h"

#include <sys/stat.h>

using namespace css;

namespace office {

OfficeDocument::OfficeDocument(std::string path, std::unique_ptr<Uno> uno, OfficeFormat format, unsigned generation,
    std::string scratchFolder, std::shared_ptr<OfficeWatchdog> watchdog)
    : m_path(std::move(path))
    , m_uno(std::move(uno))
    , m_format(std::move(format))
    , m_generation(generation)
    , m_scratchFolder(std::move(scratchFolder))
    , m_watchdog(std::move(watchdog))
{
    // Added at construction, so every document whose format is marked downgraded carries this
    // warning from the start.
    if (m_format.downgraded)
        m_warnings.push_back("\"" + m_path + "\" was saved as a Word 97-2003 document: LibreOffice cannot write "
            + m_format.displayName + ".");
}

OfficeDocument::~OfficeDocument() = default;

std::unique_ptr<OfficeDocument> OfficeDocument::open(OfficeConnection& office, const std::string& path)
{
    return guardedCall(OfficeError::Kind::CannotOpen, path, office.generation(), *office.watchdog(),
        "could not be opened", [&] { return load(office, path, false); });
}

std::unique_ptr<OfficeDocument> OfficeDocument::openToRead(OfficeConnection& office, const std::string& path)
{
    return guardedCall(OfficeError::Kind::CannotOpen, path, office.generation(), *office.watchdog(),
        "could not be opened", [&] { return load(office, path, true); });
}

std::unique_ptr<OfficeDocument> OfficeDocument::load(OfficeConnection& office, const std::string& path, bool readOnly)
{
    struct stat st { };
    // A missing file is reported before LibreOffice is asked, so it is not mistaken for a damaged
    // one.
    if (::stat(path.c_str(), &st) != 0)
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path, "cannot be read (the file does not exist).");
    // Passed in the load arguments; it records whether LibreOffice asked for a password.
    const rtl::Reference<OfficeInteraction> interaction = new OfficeInteraction;
    const rtl::OUString url = fileUrl(path);
    Reference<lang::XComponent> component;
    std::string detail;
    try {
        component
            = office.uno().desktop->loadComponentFromURL(url, "_blank", 0, loadArguments(interaction, readOnly, url));
    } catch (const lang::DisposedException&) {
        // A disposed bridge goes up unchanged; other UNO failures only leave their message in
        // `detail`.
        throw;
    } catch (const uno::Exception& e) {
        detail = fromOUString(e.Message);
    }
    // Closed however this ends; anything loaded that is no document LibreOffice edits, at once.
    const Reference<frame::XModel> model(component, UNO_QUERY);
    if (component.is() && !model.is())
        Reference<util::XCloseable>(component, UNO_QUERY_THROW)->close(true);
    // Made before the checks below, so that whichever of them throws, the loaded model is already
    // held by `uno`.
    auto uno = std::make_unique<Uno>(model, office.uno().desktop, office.uno().context);
    // Checked before the missing component, because a document that wanted a password also comes
    // back with none.
    if (interaction->passwordAsked())
        throw OfficeError::about(OfficeError::Kind::PasswordNeeded, path,
            "needs a password to open; remove the password in the program that made it first.");
    // No component while the watchdog fired or the office is gone points at LibreOffice failing,
    // not at the file, and is reported through failureOf.
    if (!component.is() && (office.watchdog()->fired() || !office.alive()))
        throw failureOf(OfficeError::Kind::CannotOpen, path, office.generation(), *office.watchdog(),
            "could not be opened", uno::Exception(), true);
    // `detail` holds the UNO exception's message when there was one, appended in parentheses.
    if (!component.is())
        throw OfficeError::about(OfficeError::Kind::CannotOpen, path,
            "could not be opened by LibreOffice; it may be damaged"
                + (detail.empty() ? std::string() : " (" + detail + ")") + ".");
    return adopt(path, std::move(uno), office.generation(), office.scratchFolder(), office.watchdog());
}

std::unique_ptr<OfficeDocument> OfficeDocument::adopt(const std::string& path, std::unique_ptr<Uno> uno,
    unsigned generation, std::string scratchFolder, std::shared_ptr<OfficeWatchdog> watchdog)
{
    // Whatever leaves here early leaves `uno` behind, and with it the document LibreOffice holds.
    const auto refused
        = [&](const std::string& text) { return OfficeError::about(OfficeError::Kind::Unsupported, path, text); };
    Reference<lang::XServiceInfo> info(uno->model, UNO_QUERY);
    // A model that is not a text document, such as a spreadsheet, is refused.
    if (!info.is() || !info->supportsService("com.sun.star.text.TextDocument"))
        throw refused("is not a Word document (LibreOffice reads it as another kind of document).");

    rtl::OUString filter;
    // The import filter comes from the model's load arguments; it stays empty if none was
    // recorded.
    for (const auto& argument : uno->model->getArgs())
        if (argument.Name == "FilterName")
            argument.Value >>= filter;
    rtl::OUString displayName;
    // The filter's display name is optional: any UNO failure other than disposal leaves it empty.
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
    } catch (const lang::DisposedException&) {
        throw;
    } catch (const uno::Exception&) {
    }
    // A non-empty refusal, or no export filter, refuses the document before it is wrapped.
    OfficeFormat format = OfficeFormat::forImportFilter(fromOUString(filter), fromOUString(displayName));
    if (!format.refusal.empty())
        throw refused("cannot be saved: " + format.refusal + ".");
    if (format.exportFilter.empty())
        throw refused("is a " + format.displayName + " file, not a Word document that can be saved in its own format.");
    std::unique_ptr<OfficeDocument> document(new OfficeDocument(
        path, std::move(uno), std::move(format), generation, std::move(scratchFolder), std::move(watchdog)));
    // Read from the file itself, which a read-back's `path` holds too by now.
    if (document->m_format.exportFilter.rfind("MS Word 97", 0) == 0) // and its templates
        document->m_wordSections = word97::wordBinarySectionCount(path);
    return document;
}

int OfficeDocument::protection() const
{
    return guarded("read", [&] {
        // Form protection is checked first, so a document with both kinds reports Forms.
        if (valueOr(m_uno->settings(), "ProtectForm", false))
            return Forms;
        const auto document = m_uno->documentProperties();
        const auto key = valueOr(document, "RedlineProtectionKey", uno::Sequence<sal_Int8>());
        // Tracked changes count as protected only while they are recorded and a key is set; either
        // alone gives NoProtection.
        if (valueOr(document, "RecordChanges", false) && key.hasElements())
            return TrackedChanges;
        return NoProtection;
    });
}

void OfficeDocument::unprotect()
{
    // Because Forms is reported ahead of tracked changes, a document with both has its forms
    // lifted here rather than being refused.
    const int current = protection();
    if (current == TrackedChanges)
        throw OfficeError::about(OfficeError::Kind::Protected, m_path,
            "cannot be unprotected because its tracked changes are protected with a password.");
    if (current == Forms)
        guarded("unprotected", [&] {
            // Set before the section scan so protect(false) below acts, and so that a later
            // protect(true) restores the form setting.
            m_liftedForms = true;
            Reference<text::XTextSectionsSupplier> supplier(m_uno->model, UNO_QUERY_THROW);
            const auto sections = supplier->getTextSections();
            // Only sections protected now are noted, so restoring later re-protects these and no
            // others.
            for (const rtl::OUString& name : sections->getElementNames())
                if (valueOr(Reference<beans::XPropertySet>(sections->getByName(name), UNO_QUERY_THROW), "IsProtected",
                        false))
                    m_liftedSections.push_back(fromOUString(name));
            protect(false);
        });
}

void OfficeDocument::protect(bool on)
{
    // Nothing is touched unless unprotect lifted form protection; otherwise the document keeps its
    // settings as loaded.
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

} // namespace office
