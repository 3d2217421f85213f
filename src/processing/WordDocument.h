#pragma once

#include "Failure.h"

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
    // Our own addition: from now on, a Delete of a whole story keeps its paragraphs that print a
    // page number. A document that cannot keep them fails when asked to.
    // Selection.HeaderFooter.Index of the story the walk is on: 1 the default (odd or all)
    // pages', 2 the first page's, 3 the even pages'; 0 when the document cannot tell.
    virtual int HeaderFooterIndex() { return 0; }
    virtual void SetKeepPageNumbers(bool keep)
    {
        if (keep)
            throw Failure(QStringLiteral("%1 cannot keep its page numbers here.").arg(Name()), 4605,
                ReasonCode::CannotKeepPageNumbers);
    }
    // ActiveWindow.ActivePane.View.NextHeaderFooter: fails when there is no further one.
    virtual void NextHeaderFooter() = 0;
    // PageSetup.DifferentFirstPageHeaderFooter.
    virtual void SetDifferentFirstPageHeaderFooter(bool on) = 0;
    virtual int ProtectionType() = 0;
    virtual void Unprotect() = 0;
    virtual QString Name() = 0;
};
