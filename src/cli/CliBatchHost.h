#pragma once

#include "BatchHost.h"

#include <vector>

class ConsoleProgress;
class RunJournal;

// The batch run's host on a command line: the list is the journal's documents that are not
// skipped, progress goes to the console. The position the run asks for is the document that
// what is said meanwhile is about, until the run says what became of it.
class CliBatchHost : public BatchHost {
public:
    CliBatchHost(UserInteraction& ui, const OptionsView& options, RunJournal& journal, ConsoleProgress& console);

    UserInteraction& ui() override;
    const OptionsView& options() override;
    int EntryCount() override;
    QString EntryPath(int position) override;
    void setProgressValue(int percent) override;
    void setProgressText(const QString& text) override;
    void setBusyPointer(bool busy) override;
    void letEventsRun() override;
    void documentFinished(const DocumentOutcome& outcome) override;
    bool stopRequested() override;

private:
    UserInteraction& m_ui;
    const OptionsView& m_options;
    RunJournal& m_journal;
    ConsoleProgress& m_console;
    std::vector<int> m_listed; // journal index of each list position
    int m_position = 0; // list position of the current document, 0 when none
};
