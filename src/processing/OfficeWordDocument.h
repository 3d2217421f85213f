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
    // How many of the document's notes were passed on to the user already.
    size_t notesTold() const { return m_notesTold; }
    void setNotesTold(size_t count) { m_notesTold = count; }
    // Where this document was last saved (absolute), empty before its first save.
    const QString& lastSavedTo() const { return m_lastSavedTo; }
    void setLastSavedTo(const QString& path) { m_lastSavedTo = path; }

private:
    std::vector<office::OfficeStory> storiesOf(bool headers) const;

    std::unique_ptr<office::OfficeDocument> m_document;
    StoryWalk<office::OfficeStory> m_walk;
    bool m_keepPageNumbers = false;
    bool m_firstPageRefused = false; // a first page of its own could not be made
    size_t m_notesTold = 0;
    QString m_lastSavedTo;
};
