#pragma once

#include "BatchHost.h"
#include "FileIdentity.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

class CliOptions;
class ConsoleProgress;
class RunJournal;

// The batch run's host on a command line: the list is the journal's documents that are not
// skipped, progress goes to the console. Before a document is taken, its result's folder is made
// (--keep-tree) or its original backed up (--backup); a backup that cannot be made skips it, and
// one made for a document that was then not replaced is taken away again. The position the run asks for is the document
// that what is said meanwhile is about, until the run says what became of it.
class CliBatchHost : public BatchHost {
public:
    CliBatchHost(UserInteraction& ui, const CliOptions& options, RunJournal& journal, ConsoleProgress& console);

    UserInteraction& ui() override;
    const OptionsView& options() override;
    int EntryCount() override;
    QString EntryPath(int position) override;
    void setProgressValue(int percent) override;
    void setProgressText(const QString& text) override;
    void setBusyPointer(bool busy) override;
    void letEventsRun() override;
    QString prepareDocument(const QString& document, ReasonCode* code) override;
    void documentFinished(const DocumentOutcome& outcome) override;
    void loopOver() override;
    QStringList makeDurable(const QStringList& written) override;

    // Called after each finished document, once its outcome is recorded.
    void setAfterEachDocument(std::function<void()> afterEach) { m_afterEach = std::move(afterEach); }
    // In a worker, whose runs of one document each make up a larger run: the results are added
    // to `written`, to be made durable at the worker's end, as one run makes them at its end.
    void setDurableLater(QStringList* written) { m_durableLater = written; }

private:
    UserInteraction& m_ui;
    const CliOptions& m_options;
    RunJournal& m_journal;
    ConsoleProgress& m_console;
    std::vector<int> m_listed; // journal index of each list position
    int m_position = 0; // list position of the current document, 0 when none
    QElapsedTimer m_clock; // since the run took up the current document
    std::function<void()> m_afterEach;
    QString m_backup; // made for the current document by this run
    FileIdentity m_backupIdentity;
    QStringList* m_durableLater = nullptr;
};
