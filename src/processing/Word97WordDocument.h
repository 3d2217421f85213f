#pragma once

#include "FileIdentity.h"
#include "StoryWalk.h"
#include "WordDocument.h"

#include "BinaryDocument.h"

#include <memory>
#include <optional>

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
    size_t notesTold() const { return m_notesTold; }
    void setNotesTold(size_t count) { m_notesTold = count; }
    // The file this document was last saved as, none before its first save.
    const std::optional<FileIdentity>& lastSaved() const { return m_lastSaved; }
    void setLastSaved(const std::optional<FileIdentity>& file) { m_lastSaved = file; }

private:
    std::vector<engine::StoryRef> walkOrder(bool headers) const;
    // Throws NativeRefused when the engine would refuse a story this walk is about to empty.
    void checkWalk() const;

    std::unique_ptr<word97::BinaryDocument> m_document;
    StoryWalk<engine::StoryRef> m_walk;
    bool m_keepPageNumbers = false;
    bool m_firstPageOnly = false;
    bool m_walkChecked = false;
    bool m_editableDespiteProtection = false;
    size_t m_notesTold = 0;
    std::optional<FileIdentity> m_lastSaved;
};
