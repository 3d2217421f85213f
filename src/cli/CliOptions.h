#pragma once

#include "CliRequest.h"
#include "OptionsView.h"

// The options view the removal and the batch run read, answered from the command line.
class CliOptions : public OptionsView {
public:
    explicit CliOptions(const CliRequest& request);

    bool removeHeaders() const override;
    bool removeFooters() const override;
    bool allPages() const override;
    bool firstPageOnly() const override;
    bool saveToFolder() const override;
    QString outputFolder() const override; // with "/" at its end, as the window's box holds it
    bool saveBesideOriginal() const override;

private:
    const CliRequest& m_request;
};
