#pragma once

#include <QString>

// The user's choices as the removal and the batch run read them: at the moment of each
// test, never copied at the start, so a change during a run applies to what follows.
class OptionsView {
public:
    virtual ~OptionsView() = default;

    virtual bool removeHeaders() const = 0; // "Remove headers" ticked
    virtual bool removeFooters() const = 0; // "Remove footers" ticked
    virtual bool allPages() const = 0; // "Remove from all pages"
    virtual bool firstPageOnly() const = 0; // "Remove from first page only"
    virtual bool saveToFolder() const = 0; // "Save results to this folder:"
    virtual QString outputFolder() const = 0; // the folder text, as typed
    virtual bool saveBesideOriginal() const = 0; // "Save results in folder of original file"
    // The folder a saved-to-folder result of `document` goes to (the document itself, or a
    // result of this run that a later pass works on). The window has one folder for all.
    virtual QString outputFolderFor(const QString& document) const
    {
        (void)document;
        return outputFolder();
    }
    // Whether an emptied story keeps its paragraphs that print a page number. The window has
    // no such choice.
    virtual bool keepPageNumbers() const { return false; }
};
