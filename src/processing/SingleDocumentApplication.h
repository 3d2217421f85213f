#pragma once

#include "Failure.h"
#include "FileNameCodec.h"
#include "HeldDocument.h"
#include "PathHelpers.h"
#include "WordApplication.h"

#include <QString>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What both of our document engines' "Word.Application" share: no window, no prompts, one
// active document at a time, the view type kept as a number, notes about a saved document
// passed to the user. Doc is the engine's document adapter.
template <class Doc> class SingleDocumentApplication : public WordApplication {
public:
    // Where notes about a saved document go (a removed signature, a changed format, say).
    using WarningSink = std::function<void(const QString&)>;

    QString Name() override { return kWordApplicationName; }

    // Where a document is held for the next pass over it; none by default (every save writes).
    void setHeldDocument(std::shared_ptr<HeldDocument> held) { m_held = std::move(held); }
    void Quit() override { m_active.reset(); }

    QString ViewType() override
    {
        active();
        return QString::number(m_viewType);
    }

    void SetViewType(const QString& type) override
    {
        active();
        bool ok = false;
        const double value = type.trimmed().toDouble(&ok);
        if (!ok)
            throw Failure(QStringLiteral("Type mismatch"), 13);
        m_viewType = static_cast<int>(std::nearbyint(value));
    }

    // Our engines never ask anything while saving.
    void SetDisplayAlerts(bool) override { }

    bool HoldActiveDocument(const QString& fileName) override
    {
        active();
        if (!m_held || fileName.isEmpty())
            return WordApplication::HoldActiveDocument(fileName);
        m_held->hold(fileName, m_active);
        m_active.reset();
        return true;
    }

    std::shared_ptr<WordDocument> ReopenHeldDocument(const QString& fileName) override
    {
        if (!m_held || !m_held->holds(fileName))
            return DocumentsOpen(fileName);
        // The file is not yet what the previous pass made of it: without the held document,
        // going on would lose that pass's work.
        auto document = std::dynamic_pointer_cast<Doc>(m_held->take(fileName));
        if (!document || !stillHeld(*document))
            throw Failure(QStringLiteral("What the header pass made of %1 was lost before the footer pass; nothing "
                                         "was saved.")
                              .arg(FileNameOfPath(fileName)),
                Failure::ServerUnavailable);
        return activate(std::move(document));
    }

protected:
    explicit SingleDocumentApplication(WarningSink warnings)
        : m_warnings(std::move(warnings))
    {
    }

    static void requireFileName(const QString& fileName)
    {
        if (fileName.isEmpty())
            throw Failure(QStringLiteral("No document was named to open."), 5174);
    }

    std::shared_ptr<WordDocument> activate(std::shared_ptr<Doc> document)
    {
        m_active = std::move(document);
        return m_active;
    }

    // Whether a held document can still be gone on from (its word processor still runs, say).
    virtual bool stillHeld(Doc&) { return true; }

    void dropActive() { m_active.reset(); }

    Doc& active()
    {
        if (!m_active)
            throw Failure(QStringLiteral("This command is not available because no document is open."), 4248);
        return *m_active;
    }

    // Saves the active document with save(document, path) and passes on notes(document).
    template <class Save, class Notes> void saveActive(const QString& fileName, Save save, Notes notes)
    {
        Doc& document = active();
        if (fileName.isEmpty())
            throw Failure(
                QStringLiteral("The document %1 could not be saved: no file name was given.").arg(document.Name()),
                5152);
        save(document, throughLink(fileName, document.FullName()));
        if (m_warnings)
            for (const std::string& note : notes(document))
                m_warnings(FileNameCodec::decode(note));
    }

private:
    // A link that leads to the document itself is saved through, so the link stays a link and
    // its target gets the result; any other name is written as it is.
    static QString throughLink(const QString& fileName, const QString& documentPath)
    {
        if (!IsSymbolicLink(fileName))
            return fileName;
        const QString resolved = CanonicalPath(fileName);
        return !resolved.isEmpty() && resolved == CanonicalPath(documentPath) ? resolved : fileName;
    }

    WarningSink m_warnings;
    std::shared_ptr<HeldDocument> m_held;
    std::shared_ptr<Doc> m_active;
    int m_viewType = 3;
};
