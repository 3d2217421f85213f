#pragma once

#include "Failure.h"
#include "FileIdentity.h"
#include "FileNameCodec.h"
#include "PathHelpers.h"
#include "SavedDocuments.h"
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

    // Where a saved document is kept for the next pass over the same file; none by default.
    void setSavedDocuments(std::shared_ptr<SavedDocuments> saved) { m_saved = std::move(saved); }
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

    // The document the previous pass saved to fileName, when the file is still just that.
    std::shared_ptr<WordDocument> reopenSaved(const QString& fileName)
    {
        if (!m_saved)
            return nullptr;
        auto document = std::dynamic_pointer_cast<Doc>(m_saved->take(fileName));
        return document ? activate(std::move(document)) : nullptr;
    }

    void dropActive() { m_active.reset(); }

    Doc& active()
    {
        if (!m_active)
            throw Failure(QStringLiteral("This command is not available because no document is open."), 4248);
        return *m_active;
    }

    // Saves the active document with save(document, path, syncBeforeReplacing) and passes on
    // notes(document). Replacing its own earlier result while the original stays elsewhere puts
    // no user's only copy at risk: that save needs no sync of its own (the run is made durable
    // at its end).
    template <class Save, class Notes> void saveActive(const QString& fileName, Save save, Notes notes)
    {
        saveActive(fileName, save, notes, [this](Doc&) { return m_active; });
    }

    // The same; a next pass over the saved file goes on from next(document) (null: from nothing).
    template <class Save, class Notes, class Next>
    void saveActive(const QString& fileName, Save save, Notes notes, Next next)
    {
        Doc& document = active();
        if (fileName.isEmpty())
            throw Failure(
                QStringLiteral("The document %1 could not be saved: no file name was given.").arg(document.Name()),
                5152);
        const QString target = throughLink(fileName, document.FullName());
        // Told apart by the files, not their spellings: a second path to the original's own
        // folder (a bind mount, a link) leads to the user's only copy.
        const auto replaced = FileIdentityOf(target);
        const bool ownResult
            = replaced && replaced == document.lastSaved() && replaced != FileIdentityOf(document.FullName());
        save(document, target, !ownResult);
        document.setLastSaved(FileIdentityOf(target));
        // A document saved before (by the previous pass) tells each note once.
        const std::vector<std::string>& all = notes(document);
        if (m_warnings)
            for (size_t i = document.notesTold(); i < all.size(); ++i)
                m_warnings(FileNameCodec::decode(all[i]));
        document.setNotesTold(all.size());
        if (m_saved)
            m_saved->remember(target, next(document));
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
    std::shared_ptr<SavedDocuments> m_saved;
    std::shared_ptr<Doc> m_active;
    int m_viewType = 3;
};
