#pragma once

#include "EngineCall.h"
#include "Failure.h"
#include "FileNameCodec.h"
#include "NativeCall.h"
#include "PathHelpers.h"
#include "StoryWalk.h"
#include "WordDocument.h"

#include "Protection.h"
#include "StoryRef.h"

#include <memory>
#include <vector>

// A document of one of our engines that edit a single file (RTF, Word 2003 XML) seen through the
// automation members, as EngineWordDocument serves a .docx one. Doc offers the .docx engine's
// Document members. What the engine declines fails with Failure::NativeRefused, so the caller can
// hand the document to LibreOffice.
template <class Doc> class OwnEngineWordDocument : public WordDocument {
public:
    explicit OwnEngineWordDocument(std::unique_ptr<Doc> document)
        : m_document(std::move(document))
    {
    }

    Doc& engineDocument() { return *m_document; }

    void SetSeekView(int seekView) override
    {
        EngineCall([&] { m_walk.seek(seekView, [this](bool headers) { return walkOrder(headers); }); });
    }
    void SelectionWholeStory() override { m_walk.selectWholeStory(); }
    void SelectionDelete() override
    {
        const engine::StoryRef& story = m_walk.storyToDelete();
        NativeCall([&] { m_document->clearStory(story, m_keepPageNumbers); });
    }
    int HeaderFooterIndex() override
    {
        const engine::StoryRef* story = m_walk.current();
        if (!story)
            return 0;
        switch (story->slot) {
        case engine::StorySlot::First:
            return 2;
        case engine::StorySlot::Even:
            return 3;
        case engine::StorySlot::Default:
            break;
        }
        return 1;
    }
    void SetKeepPageNumbers(bool keep) override { m_keepPageNumbers = keep; }
    void NextHeaderFooter() override { m_walk.next(); }
    void SetDifferentFirstPageHeaderFooter(bool on) override
    {
        NativeCall([&] {
            if (!on) {
                if (m_document->differentFirstPage(0))
                    throw Failure(QStringLiteral("A different first page cannot be turned off here."), 4605);
                return;
            }
            m_document->setDifferentFirstPage(0);
            // The selection stays on the current page, whose story is now the first page's own.
            m_walk.restart([this](bool headers) { return walkOrder(headers); });
        });
    }
    int ProtectionType() override
    {
        if (m_editableDespiteProtection)
            return NoProtection;
        return EngineCall([&] { return static_cast<int>(m_document->protection()); });
    }
    void Unprotect() override
    {
        // As for .docx: protection guards the body, and the result keeps it; a password stops us.
        EngineCall([&] {
            if (m_document->protection() == engine::Protection::None)
                return;
            m_document->unprotect();
            m_editableDespiteProtection = true;
        });
    }
    QString Name() override { return FileNameOfPath(FullName()); }
    QString FullName() const { return FileNameCodec::decode(m_document->path()); }

private:
    // The stories the walk visits: the one the first page shows, then every other shown one.
    std::vector<engine::StoryRef> walkOrder(bool headers) const
    {
        const engine::StoryKind kind = headers ? engine::StoryKind::Header : engine::StoryKind::Footer;
        const engine::StoryRef firstPage { 0, kind,
            m_document->differentFirstPage(0) ? engine::StorySlot::First : engine::StorySlot::Default };
        std::vector<engine::StoryRef> walk { firstPage };
        for (const engine::StoryRef& ref : m_document->shownStories(kind))
            if (!(ref == firstPage))
                walk.push_back(ref);
        return walk;
    }

    std::unique_ptr<Doc> m_document;
    StoryWalk<engine::StoryRef> m_walk;
    bool m_keepPageNumbers = false;
    bool m_editableDespiteProtection = false; // protection kept in the file, passed over for our edits
};
