#pragma once

#include <QString>

// The document members removal and the checks call. Any member may throw Failure.
class WordDocument {
public:
    static constexpr int SeekMainDocument = 0;
    static constexpr int SeekCurrentPageHeader = 9;
    static constexpr int SeekCurrentPageFooter = 10;
    static constexpr int NoProtection = -1;

    virtual ~WordDocument() = default;

    // ActiveWindow.ActivePane.View.SeekView.
    virtual void SetSeekView(int seekView) = 0;
    // ActiveWindow.Selection.WholeStory and Delete.
    virtual void SelectionWholeStory() = 0;
    virtual void SelectionDelete() = 0;
    // ActiveWindow.ActivePane.View.NextHeaderFooter: fails when there is no further one.
    virtual void NextHeaderFooter() = 0;
    // PageSetup.DifferentFirstPageHeaderFooter.
    virtual void SetDifferentFirstPageHeaderFooter(bool on) = 0;
    virtual int ProtectionType() = 0;
    virtual void Unprotect() = 0;
    virtual QString Name() = 0;
};
