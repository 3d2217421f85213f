/*
 * Opens and saves documents through the program's one shared LibreOffice connection, one document
 * at a time. DocumentsOpen asks the locator for the installation, drops the active document,
 * registers the shutdown hook, then opens the file over OfficeConnection::shared, retrying once
 * when the connection was lost. stillHeld checks that a document belongs to the connection's
 * current generation and that the connection is alive. Opening, probing and saving go through
 * OfficeCall, and saving goes through the base's saveActive.
 */
#include "OfficeWordApplication.h"

#include "DocumentRoute.h"
#include "FileNameCodec.h"
#include "OfficeCall.h"
#include "OfficeConnection.h"
#include "OfficeDocument.h"
#include "OfficeError.h"
#include "OfficeWordDocument.h"
#include "ShutdownHooks.h"

void OfficeWordApplication::endOfficeWithProgram()
{
    // The function-local static runs ShutdownHooks::add only on the first call, so ending the
    // shared connection is registered once however many documents open.
    static const int hook = ShutdownHooks::add([] { office::OfficeConnection::endShared(); });
    (void)hook;
}

OfficeWordApplication::OfficeWordApplication(
    office::OfficeLocator locate, WarningSink warnings, std::chrono::milliseconds callLimit)
    : SingleDocumentApplication(std::move(warnings))
    , m_locate(std::move(locate))
    , m_callLimit(callLimit)
{
}

std::shared_ptr<WordDocument> OfficeWordApplication::DocumentsOpen(const QString& fileName)
{
    requireFileName(fileName);
    // A null locator counts as no installation, the same as a locator that finds none.
    const std::optional<std::string> program = m_locate ? m_locate() : std::nullopt;
    if (!program) {
        // An empty route description falls back to saying the file is not a Word 2007 or later
        // document.
        const QString what = DocumentRoute::of(fileName).description;
        throw Failure(QStringLiteral("\"%1\" is %2; LibreOffice is needed for this format and it is not installed.")
                          .arg(fileName, what.isEmpty() ? QStringLiteral("not a Word 2007 or later document") : what),
            Failure::CannotCreateObject, ReasonCode::OfficeNotInstalled);
    }
    dropActive(); // one document at a time, as in the native engine
    auto document = OfficeCall([&] {
        // Registered inside the call and before shared() can start LibreOffice, so even the open
        // that starts it leaves it bound to end with the program.
        endOfficeWithProgram();
        const std::string path = FileNameCodec::encodeStd(fileName);
        try {
            return office::OfficeDocument::open(office::OfficeConnection::shared(*program, m_callLimit), path);
        } catch (const office::OfficeError& e) {
            // Only a Lost error earns the single retry; any other kind goes on to OfficeCall
            // unchanged.
            if (e.kind() != office::OfficeError::Kind::Lost)
                throw;
        }
        // LibreOffice may have died of the previous document; only a document that ends a
        // fresh one too is the cause.
        return office::OfficeDocument::open(office::OfficeConnection::shared(*program, m_callLimit), path);
    });
    // activate hands the wrapped document to the base as its one active document, which saveActive
    // works on later.
    return activate(std::make_shared<OfficeWordDocument>(std::move(document)));
}

bool OfficeWordApplication::stillHeld(OfficeWordDocument& document)
{
    const std::optional<std::string> program = m_locate ? m_locate() : std::nullopt;
    try {
        return program && OfficeCall([&] {
            office::OfficeConnection& office = office::OfficeConnection::shared(*program, m_callLimit);
            // A generation mismatch means the connection was replaced after this document opened,
            // so the document is gone even though a new LibreOffice is alive.
            return office.generation() == document.officeDocument().generation() && office.alive();
        });
    } catch (const Failure&) {
        // Any Failure while probing reads as the document no longer held, rather than reaching the
        // caller.
        return false;
    }
}

void OfficeWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](OfficeWordDocument& document, const QString& path) {
            OfficeCall([&] { document.officeDocument().saveAs(FileNameCodec::encodeStd(path)); });
        },
        [](OfficeWordDocument& document) { return document.officeDocument().warnings(); });
}
