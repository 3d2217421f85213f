#pragma once

#include "FileIdentity.h"
#include "StoryWalk.h"
#include "WordDocument.h"

#include "Document.h"

#include <memory>
#include <optional>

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
    // How many of the document's notes were passed on to the user already.
    size_t notesTold() const { return m_notesTold; }
    void setNotesTold(size_t count) { m_notesTold = count; }
    // The file this document was last saved as, none before its first save.
    const std::optional<FileIdentity>& lastSaved() const { return m_lastSaved; }
    void setLastSaved(const std::optional<FileIdentity>& file) { m_lastSaved = file; }

private:
    // The stories the walk visits: the one the first page shows, then every other shown one.
    std::vector<engine::StoryRef> walkOrder(bool headers) const;

    std::unique_ptr<engine::Document> m_document;
    StoryWalk<engine::StoryRef> m_walk;
    bool m_keepPageNumbers = false;
    bool m_editableDespiteProtection = false; // protection kept in the file, passed over for our edits
    size_t m_notesTold = 0;
    std::optional<FileIdentity> m_lastSaved;
};
