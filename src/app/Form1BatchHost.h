#pragma once

#include "BatchHost.h"

class Form1;

// The main window as the batch run sees it. Each finished document marks its entry.
class Form1BatchHost : public BatchHost {
public:
    explicit Form1BatchHost(Form1& form);

    UserInteraction& ui() override;
    const OptionsView& options() override;
    int EntryCount() override;
    QString EntryPath(int position) override;
    void setProgressValue(int percent) override;
    void setProgressText(const QString& text) override;
    void setBusyPointer(bool busy) override;
    void letEventsRun() override;
    // Marks the entry the run asked for last, while it still holds the document.
    void documentFinished(const DocumentOutcome& outcome) override;

private:
    Form1& m_form;
    int m_lastAsked = 0;
};
