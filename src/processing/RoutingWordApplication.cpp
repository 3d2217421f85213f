/*
 * Presents one "Word.Application" that sends each document to the engine its route names: the
 * .docx engine, a single-format engine, or LibreOffice, created from the factory on first need.
 * m_active tracks the application last opened on, so view, save and hold calls reach the one with
 * the document. A single-format engine's refusal, at open or later through FallbackWordDocument,
 * moves the document to LibreOffice unless the route forbids it. m_held and m_route record which
 * engine holds a document between passes, so ReopenHeldDocument returns it to the same one.
 */
#include "RoutingWordApplication.h"

#include "DocumentRoute.h"
#include "Failure.h"
#include "FallbackWordDocument.h"
#include "HeldDocument.h"
#include "PathHelpers.h"

RoutingWordApplication::RoutingWordApplication(std::shared_ptr<WordApplication> native, Factory officeFactory,
    std::shared_ptr<WordApplication> word97, NoteSink note, std::shared_ptr<WordApplication> rtf, EngineChoice choice,
    std::shared_ptr<WordApplication> wordml, std::shared_ptr<WordApplication> odf)
    : m_native(std::move(native))
    , m_word97(std::move(word97))
    , m_rtf(std::move(rtf))
    , m_wordml(std::move(wordml))
    , m_odf(std::move(odf))
    , m_note(std::move(note))
    , m_choice(choice)
    , m_officeFactory(std::move(officeFactory))
    , m_active(m_native.get())
{
}

QString RoutingWordApplication::Name()
{
    return kWordApplicationName;
}

void RoutingWordApplication::Quit()
{
    m_native->Quit();
    if (m_word97)
        m_word97->Quit();
    if (m_rtf)
        m_rtf->Quit();
    if (m_wordml)
        m_wordml->Quit();
    if (m_odf)
        m_odf->Quit();
    if (m_office)
        m_office->Quit();
    // After quitting, the active application falls back to the native engine, as at construction.
    m_active = m_native.get();
}

std::shared_ptr<WordDocument> RoutingWordApplication::DocumentsOpen(const QString& fileName)
{
    // A document held by a pass whose successor never came is stale.
    if (m_held)
        m_held->clear();
    const DocumentRoute route = DocumentRoute::of(fileName, m_choice);
    // The route is remembered for HoldActiveDocument, which stores it with the held document.
    m_route = route;
    if (route.engine == DocumentRoute::Engine::Native) {
        auto document = m_native->DocumentsOpen(fileName);
        m_active = m_native.get();
        return document;
    }
    WordApplication* ours = route.engine == DocumentRoute::Engine::Word97 ? m_word97.get()
        : route.engine == DocumentRoute::Engine::Rtf                      ? m_rtf.get()
        : route.engine == DocumentRoute::Engine::WordMl                   ? m_wordml.get()
        : route.engine == DocumentRoute::Engine::Odf                      ? m_odf.get()
                                                                          : nullptr;
    if (ours) {
        try {
            return inOurEngine(*ours, fileName, false, route);
        } catch (const Failure& failure) {
            // Only NativeRefused hands the document on; any other failure, such as a file that
            // does not parse, is rethrown.
            if (failure.number() != Failure::NativeRefused)
                throw;
            // declined always throws, so a route LibreOffice may not take stops here with the
            // refusal's reason.
            if (!route.officeTakesOver)
                declined(failure);
            return openInOffice(fileName, route.description, failure.description());
        }
    }
    // Office routes, and engines without an application here, open directly in LibreOffice with
    // nothing to note.
    return openInOffice(fileName, route.description, {});
}

std::shared_ptr<WordDocument> RoutingWordApplication::inOurEngine(
    WordApplication& ours, const QString& fileName, bool held, const DocumentRoute& route)
{
    auto document = held ? ours.ReopenHeldDocument(fileName) : ours.DocumentsOpen(fileName);
    m_active = &ours;
    // The wrapper calls this lambda when the engine refuses later; it refers to this and to ours,
    // so the router must outlive the document.
    return std::make_shared<FallbackWordDocument>(
        document, [this, &ours, fileName, held, route](const Failure& refusal) -> std::shared_ptr<WordDocument> {
            if (!route.officeTakesOver)
                declined(refusal);
            // LibreOffice cannot go on from our engine's memory: it takes over from what the
            // earlier pass made, written where the result goes, as when each pass wrote its own.
            if (held)
                ours.ActiveDocumentSaveAs(fileName);
            return openInOffice(fileName, route.description, refusal.description());
        });
}

std::shared_ptr<WordDocument> RoutingWordApplication::reopenHeld(const QString& fileName)
{
    // The route is the one HoldActiveDocument stored when the previous pass held the document.
    const DocumentRoute route = m_held->route();
    m_route = route;
    switch (route.engine) {
    case DocumentRoute::Engine::Native:
        m_active = m_native.get();
        // The native engine reopens its held document unwrapped, as no refusal of it moves to
        // LibreOffice.
        return m_native->ReopenHeldDocument(fileName);
    case DocumentRoute::Engine::Word97:
        return inOurEngine(*m_word97, fileName, true, route);
    case DocumentRoute::Engine::Rtf:
        return inOurEngine(*m_rtf, fileName, true, route);
    case DocumentRoute::Engine::WordMl:
        return inOurEngine(*m_wordml, fileName, true, route);
    case DocumentRoute::Engine::Odf:
        return inOurEngine(*m_odf, fileName, true, route);
    case DocumentRoute::Engine::Office:
        break;
    }
    // LibreOffice is created only now if no earlier document needed it.
    if (!m_office && m_officeFactory)
        m_office = m_officeFactory();
    if (!m_office)
        throw Failure(QStringLiteral("LibreOffice held %1, and this copy of Clerestine was built without it.")
                          .arg(FileNameOfPath(fileName)),
            Failure::CannotCreateObject, ReasonCode::OfficeNotInstalled);
    // The alert setting is applied again, since this LibreOffice application may have been created
    // after SetDisplayAlerts.
    m_office->SetDisplayAlerts(m_displayAlerts);
    m_active = m_office.get();
    return m_office->ReopenHeldDocument(fileName);
}

std::shared_ptr<WordDocument> RoutingWordApplication::ReopenHeldDocument(const QString& fileName)
{
    // A held document for another file falls back to an ordinary open, which also clears the stale
    // hold.
    if (m_held && m_held->holds(fileName))
        return reopenHeld(fileName);
    return DocumentsOpen(fileName);
}

bool RoutingWordApplication::HoldActiveDocument(const QString& fileName)
{
    // Without a shared held document the base WordApplication answers.
    if (!m_held)
        return WordApplication::HoldActiveDocument(fileName);
    if (!m_active->HoldActiveDocument(fileName))
        return false;
    DocumentRoute route = m_route;
    // A document LibreOffice took over from an engine is recorded as LibreOffice's, whatever
    // engine the route first named.
    if (m_active == m_office.get())
        route.engine = DocumentRoute::Engine::Office;
    m_held->setRoute(route);
    return true;
}

void RoutingWordApplication::declined(const Failure& refusal)
{
    // Keeps the refusal's reason code and NativeRefused, adding why LibreOffice does not step in.
    throw Failure(QStringLiteral("%1 Only Clerestine's own engine was chosen for this format, so LibreOffice does not "
                                 "take it over.")
                      .arg(refusal.description()),
        Failure::NativeRefused, refusal.reason());
}

std::shared_ptr<WordDocument> RoutingWordApplication::openInOffice(
    const QString& fileName, const QString& description, const QString& why)
{
    if (!m_office && m_officeFactory)
        m_office = m_officeFactory();
    if (!m_office) {
        // With a refusal text the message explains why LibreOffice was wanted; without one it
        // names the format.
        if (!why.isEmpty())
            throw Failure(
                QStringLiteral("%1 LibreOffice could take it over, and this copy of Clerestine was built without it.")
                    .arg(why),
                Failure::CannotCreateObject, ReasonCode::OfficeNotInstalled);
        throw Failure(QStringLiteral("\"%1\" is %2; LibreOffice is needed for this format, and this copy of Clerestine "
                                     "was built without it.")
                          .arg(fileName, description),
            Failure::CannotCreateObject, ReasonCode::OfficeNotInstalled);
    }
    // The user is told when LibreOffice takes over from a refusal, since it rewrites the whole
    // file.
    if (!why.isEmpty() && m_note)
        m_note(QStringLiteral("%1 LibreOffice saves it instead, rewriting the whole file.").arg(why));
    m_office->SetDisplayAlerts(m_displayAlerts);
    auto document = m_office->DocumentsOpen(fileName);
    // m_active moves only after the open succeeds, so a failed open leaves it where it was.
    m_active = m_office.get();
    return document;
}

QString RoutingWordApplication::ViewType()
{
    return m_active->ViewType();
}

void RoutingWordApplication::SetViewType(const QString& type)
{
    m_active->SetViewType(type);
}

void RoutingWordApplication::SetDisplayAlerts(bool on)
{
    // Recorded for LibreOffice applications created later; the existing ones are told now.
    m_displayAlerts = on;
    m_native->SetDisplayAlerts(on);
    if (m_word97)
        m_word97->SetDisplayAlerts(on);
    if (m_rtf)
        m_rtf->SetDisplayAlerts(on);
    if (m_wordml)
        m_wordml->SetDisplayAlerts(on);
    if (m_odf)
        m_odf->SetDisplayAlerts(on);
    if (m_office)
        m_office->SetDisplayAlerts(on);
}

void RoutingWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    // Saves through whichever application last opened or reopened the document.
    m_active->ActiveDocumentSaveAs(fileName);
}
