#pragma once

#include <QString>

#include "DocumentOutcome.h"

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
    virtual QString EntryPath(int position) = 0;   // throws Failure for a missing position
    virtual void setProgressValue(int percent) = 0;
    virtual void setProgressText(const QString& text) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    virtual void letEventsRun() = 0;
    // What became of the document the run just worked on (or skipped).
    virtual void documentFinished(const DocumentOutcome&) { }
    // Whether the run should stop before its next document (a command line being interrupted).
    virtual bool stopRequested() { return false; }
};
