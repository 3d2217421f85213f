#pragma once

#include "StoryWalk.h"
#include "WordDocument.h"

#include "Document.h"

#include <memory>

// A document of our engine seen through the automation members: the header and footer
// panes, a selection that is a whole story, and the walk from one story to the next.
class EngineWordDocument : public WordDocument {
public:
    explicit EngineWordDocument(std::unique_ptr<engine::Document> document);

    engine::Document& engineDocument() { return *m_document; }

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
    // The stories the walk visits: the one the first page shows, then every other shown one.
    std::vector<engine::StoryRef> walkOrder(bool headers) const;

    std::unique_ptr<engine::Document> m_document;
    StoryWalk<engine::StoryRef> m_walk;
    bool m_keepPageNumbers = false;
    bool m_editableDespiteProtection = false; // protection kept in the file, passed over for our edits
};
