#pragma once

#include "StoryWalk.h"
#include "WordDocument.h"

#include "BinaryDocument.h"

#include <memory>

// A Word 97–2003 document of our own engine seen through the automation members. A story the
// engine would refuse to empty is found before anything in the walk is emptied, and fails with
// Failure::NativeRefused, so the caller can hand the whole pass to another engine.
class Word97WordDocument : public WordDocument {
public:
    explicit Word97WordDocument(std::unique_ptr<word97::BinaryDocument> document);

    word97::BinaryDocument& binaryDocument() { return *m_document; }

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
    QString FullName() const;

private:
    std::vector<engine::StoryRef> walkOrder(bool headers) const;
    // Throws NativeRefused when the engine would refuse a story this walk is about to empty.
    void checkWalk() const;

    std::unique_ptr<word97::BinaryDocument> m_document;
    StoryWalk<engine::StoryRef> m_walk;
    bool m_keepPageNumbers = false;
    bool m_firstPageOnly = false;
    bool m_firstPagePending = false; // first page only chosen, its stories not yet set apart
    bool m_walkChecked = false;
    bool m_editableDespiteProtection = false;
};
