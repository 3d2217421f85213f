#pragma once

#include "StoryWalk.h"
#include "WordDocument.h"

#include "OdfDocument.h"

#include <memory>

// An OpenDocument text of our own engine seen through the automation members, as EngineWordDocument
// serves a .docx one. What the engine declines (see odf::OdfDocument) fails with
// Failure::NativeRefused, so the caller can hand the document to LibreOffice.
class OdfWordDocument : public WordDocument {
public:
    explicit OdfWordDocument(std::unique_ptr<odf::OdfDocument> document);

    odf::OdfDocument& odfDocument() { return *m_document; }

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
    // The stories the walk visits: the one the first page shows, then every other shown one.
    std::vector<engine::StoryRef> walkOrder(bool headers) const;

    std::unique_ptr<odf::OdfDocument> m_document;
    StoryWalk<engine::StoryRef> m_walk;
    bool m_keepPageNumbers = false;
    bool m_editableDespiteProtection = false; // protection kept in the file, passed over for our edits
};
