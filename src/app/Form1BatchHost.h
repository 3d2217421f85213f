#pragma once

#include "BatchHost.h"

class Form1;

// The main window as the batch run sees it.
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

private:
    Form1& m_form;
};
