#pragma once

#include "DocumentRoute.h"
#include "EngineChoice.h"
#include "WordApplication.h"

#include <functional>
#include <memory>

// "Word.Application" as the program creates it: each document opened goes to the engine its
// content calls for (see DocumentRoute), and the other members follow the active document.
// The office engine is made on first need only, so .docx work never starts LibreOffice.
class Failure;
class HeldDocument;

class RoutingWordApplication : public WordApplication {
public:
    using Factory = std::function<std::shared_ptr<WordApplication>()>;
    using NoteSink = std::function<void(const QString&)>;

    // officeFactory null: this build has no office engine. word97 (rtf, wordml, odf) null: Word
    // binary (RTF, Word 2003 XML, OpenDocument text) documents go to the office engine. `note` hears
    // why a document our engine declines goes to LibreOffice. `choice` says who edits the formats
    // both can (see EngineChoice).
    RoutingWordApplication(std::shared_ptr<WordApplication> native, Factory officeFactory,
        std::shared_ptr<WordApplication> word97 = nullptr, NoteSink note = {},
        std::shared_ptr<WordApplication> rtf = nullptr, EngineChoice choice = EngineChoice::OwnFirst,
        std::shared_ptr<WordApplication> wordml = nullptr, std::shared_ptr<WordApplication> odf = nullptr);

    // Where a document is held for the next pass over it, with what that pass needs to go on
    // in the engine that held it; none by default (every save writes).
    void setHeldDocument(std::shared_ptr<HeldDocument> held) { m_held = std::move(held); }

    QString Name() override;
    void Quit() override;
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    QString ViewType() override;
    void SetViewType(const QString& type) override;
    void SetDisplayAlerts(bool on) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;
    bool HoldActiveDocument(const QString& fileName) override;
    std::shared_ptr<WordDocument> ReopenHeldDocument(const QString& fileName) override;

private:
    // The held document, in the engine that held it.
    std::shared_ptr<WordDocument> reopenHeld(const QString& fileName);
    // `fileName` opened by `ours` (held: what the previous pass held as that name), handed to
    // LibreOffice when our engine declines it and the route lets LibreOffice take over.
    std::shared_ptr<WordDocument> inOurEngine(
        WordApplication& ours, const QString& fileName, bool held, const DocumentRoute& route);
    // The file opened by LibreOffice; `why` (the reason our engine declined it) goes to the note.
    std::shared_ptr<WordDocument> openInOffice(const QString& fileName, const QString& description, const QString& why);
    // What our engine declined, when LibreOffice is not to take it over: the document fails.
    [[noreturn]] static void declined(const Failure& refusal);

    std::shared_ptr<WordApplication> m_native;
    std::shared_ptr<WordApplication> m_word97;
    std::shared_ptr<WordApplication> m_rtf;
    std::shared_ptr<WordApplication> m_wordml;
    std::shared_ptr<WordApplication> m_odf;
    NoteSink m_note;
    EngineChoice m_choice;
    Factory m_officeFactory;
    std::shared_ptr<WordApplication> m_office;
    WordApplication* m_active;
    bool m_displayAlerts = true;
    std::shared_ptr<HeldDocument> m_held;
    DocumentRoute m_route; // the active document's
};
