#pragma once

#include "StoryWalk.h"
#include "WordDocument.h"

#include "OfficeDocument.h"

#include <memory>

// A document in LibreOffice seen through the automation members: the header and footer panes,
// a selection that is a whole story, and the walk from one page style's story to the next.
class OfficeWordDocument : public WordDocument {
public:
    explicit OfficeWordDocument(std::unique_ptr<office::OfficeDocument> document);

    office::OfficeDocument& officeDocument() { return *m_document; }

    void SetSeekView(int seekView) override;
    void SelectionWholeStory() override;
    void SelectionDelete() override;
    int HeaderFooterIndex() override;
    void SetKeepPageNumbers(bool keep) override { m_keepPageNumbers = keep; }
    void NextHeaderFooter() override;
    void SetDifferentFirstPageHeaderFooter(bool on) override;
    int ProtectionType() override;
    void Unprotect() override;
    QString Name() override;
    // The full path of the opened file.
    QString FullName() const;

private:
    std::vector<office::OfficeStory> storiesOf(bool headers) const;

    std::unique_ptr<office::OfficeDocument> m_document;
    StoryWalk<office::OfficeStory> m_walk;
    bool m_keepPageNumbers = false;
    bool m_firstPageRefused = false; // a first page of its own could not be made
};
