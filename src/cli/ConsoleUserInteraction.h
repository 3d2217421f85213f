#pragma once

#include "UserInteraction.h"

class ConsoleProgress;
class RunJournal;

// The seam for a command line, where nobody answers: every message is printed on standard
// error, with the document the run is on, and told to the journal; a yes/no question gets
// the safe answer No (Yes when the user forced it); dialogs and input boxes are cancelled;
// nothing is handed to the desktop.
class ConsoleUserInteraction : public UserInteraction {
public:
    ConsoleUserInteraction(RunJournal& journal, ConsoleProgress& console, bool forceYes);
    // In a worker process: the run that started it says its closing words once for all its
    // workers, so the worker only records those of its own runs.
    void setInWorker(bool inWorker) { m_inWorker = inWorker; }

    QString openFiles(const QString& title, const QString& filter, int maxResult) override;
    QString browseFolder(const QString& title, const QString& startFolder) override;
    bool openInDesktop(const QString& urlOrFolder) override;
    void endApplication() override;

protected:
    Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    QString showInput(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
    void showErrorReport(const ErrorReportParts& report) override;

private:
    RunJournal& m_journal;
    ConsoleProgress& m_console;
    bool m_forceYes;
    bool m_inWorker = false;
};
