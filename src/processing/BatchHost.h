#pragma once

#include <QString>
#include <QStringList>

#include "DocumentOutcome.h"
#include "MakeDurable.h"

class OptionsView;
class UserInteraction;

// What the batch run needs of the window that starts it (or of a command line that
// stands in for one): the list, the progress display, the pointer and the event loop.
class BatchHost {
public:
    virtual ~BatchHost() = default;

    virtual UserInteraction& ui() = 0;
    virtual const OptionsView& options() = 0;
    virtual int EntryCount() = 0;
    virtual QString EntryPath(int position) = 0; // throws Failure for a missing position
    virtual void setProgressValue(int percent) = 0;
    virtual void setProgressText(const QString& text) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    virtual void letEventsRun() = 0;
    // Called before the run works on a document it may take; a non-empty answer skips the
    // document for that reason (`code` says it in a word), and nothing is done to it.
    virtual QString prepareDocument(const QString& document, ReasonCode* code)
    {
        (void)document;
        (void)code;
        return {};
    }
    // What became of the document the run just worked on (or skipped).
    virtual void documentFinished(const DocumentOutcome&) { }
    // The run has gone through its documents (or stopped early); its closing steps follow.
    virtual void loopOver() { }
    // Makes the run's results durable at its end; answers each failure to show. A host whose
    // run is one part of a larger run may keep them for that run's end instead.
    virtual QStringList makeDurable(const QStringList& written) { return MakeDurable(written); }
};
