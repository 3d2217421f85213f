#pragma once

#include "WordDocument.h"

#include "Document.h"

#include <memory>
#include <vector>

// A document of our engine seen through the automation members: the header and footer
// panes, a selection that is a whole story, and the walk from one story to the next.
class EngineWordDocument : public WordDocument {
public:
    explicit EngineWordDocument(std::unique_ptr<engine::Document> document);

    engine::Document& engineDocument() { return *m_document; }

    void SetSeekView(int seekView) override;
    void SelectionWholeStory() override;
    void SelectionDelete() override;
    void NextHeaderFooter() override;
    void SetDifferentFirstPageHeaderFooter(bool on) override;
    int ProtectionType() override;
    void Unprotect() override;
    QString Name() override;

private:
    // The stories the walk visits: the one the first page shows, then every other shown one.
    void startWalk(engine::StoryKind kind);

    std::unique_ptr<engine::Document> m_document;
    int m_seekView = SeekMainDocument;
    std::vector<engine::StoryRef> m_walk;
    size_t m_position = 0;
    bool m_wholeStorySelected = false;
};
