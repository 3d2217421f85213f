#pragma once

#include "ComponentRegistry.h"

#include <QString>

#include <memory>

class WordDocument;

// The automation members of "Word.Application" that removal and the checks call.
// Any member may throw Failure; callers decide what a failure means.
class WordApplication : public Component {
public:
    // The default property: the name a word processor gives itself.
    virtual QString Name() = 0;
    virtual void Quit() = 0;
    // Documents.Open: the opened document, which also becomes the active one.
    virtual std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) = 0;
    // ActiveWindow.ActivePane.View.Type, read as text and written back from text.
    virtual QString ViewType() = 0;
    virtual void SetViewType(const QString& type) = 0;
    virtual void SetDisplayAlerts(bool on) = 0;
    // ActiveDocument.SaveAs.
    virtual void ActiveDocumentSaveAs(const QString& fileName) = 0;
    // Our own addition: the active document is to become `fileName`, and another pass over it
    // follows. True when it is kept in memory for that pass to open by this name (nothing is
    // written: that pass's save writes it); false when it was saved as asked instead.
    virtual bool HoldActiveDocument(const QString& fileName)
    {
        ActiveDocumentSaveAs(fileName);
        return false;
    }
    // Our own addition: opens what the previous pass held as `fileName` (or the file, where it
    // was saved instead). Documents.Open never goes on from a held document: it drops it.
    virtual std::shared_ptr<WordDocument> ReopenHeldDocument(const QString& fileName)
    {
        return DocumentsOpen(fileName);
    }
};

// The name every word processor answers with, as the checks compare it.
inline const QString kWordApplicationName = QStringLiteral("Microsoft Word");
inline const QString kWordClass = QStringLiteral("Word.Application");
