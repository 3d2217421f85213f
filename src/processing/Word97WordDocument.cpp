/*
 * Adapts a Word 97–2003 binary document to the header and footer calls of WordDocument. A
 * StoryWalk runs over the first-page story and then the other shown stories. Deletes are checked
 * against the engine's refusal rules once per seek, and setting apart the first page waits for the
 * first delete. Unprotect marks the document editable, so ProtectionType then reports none.
 */
#include "Word97WordDocument.h"

#include "EngineCall.h"
#include "Failure.h"
#include "FileNameCodec.h"
#include "NativeCall.h"
#include "PathHelpers.h"

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

namespace {

[[noreturn]] void refused(const std::string& path, const std::string& why)
{
    // Uses the same Unsupported kind and NativeRefused mark as a declined open, so callers treat a
    // refused edit like a declined document.
    throw EngineFailure(
        engine::EngineError::make(engine::EngineError::Kind::Unsupported, path, why), Failure::NativeRefused);
}

} // namespace

Word97WordDocument::Word97WordDocument(std::unique_ptr<word97::BinaryDocument> document)
    : m_document(std::move(document))
{
}

std::vector<StoryRef> Word97WordDocument::walkOrder(bool headers) const
{
    const StoryKind kind = headers ? StoryKind::Header : StoryKind::Footer;
    // The ref {0, kind, slot} leads the walk: its First slot when a separate first page exists or
    // is pending, else its Default slot. A shown story equal to it is skipped, so it appears only
    // once.
    const bool ownFirstPage = m_firstPageOnly || m_document->differentFirstPage(0);
    const StoryRef firstPage { 0, kind, ownFirstPage ? StorySlot::First : StorySlot::Default };
    std::vector<StoryRef> walk { firstPage };
    for (const StoryRef& ref : m_document->shownStories(kind))
        if (!(ref == firstPage))
            walk.push_back(ref);
    return walk;
}

void Word97WordDocument::SetSeekView(int seekView)
{
    NativeCall([&] { m_walk.seek(seekView, [this](bool headers) { return walkOrder(headers); }); });
    // A new seek builds a new walk, so the next delete checks it again.
    m_walkChecked = false;
}

void Word97WordDocument::SelectionWholeStory()
{
    m_walk.selectWholeStory();
}

void Word97WordDocument::checkWalk() const
{
    if (!m_walk.inHeaderOrFooter())
        return;
    const StoryKind kind = m_walk.headers() ? StoryKind::Header : StoryKind::Footer;
    // In first-page-only mode only the current story is checked, with true asking for the
    // first-page rules. Otherwise every story the walk will visit is checked before the first
    // clear, so a refusal comes before any change.
    if (m_firstPageOnly) {
        const std::string why = m_document->clearRefusal(*m_walk.current(), m_keepPageNumbers, true);
        if (!why.empty())
            refused(m_document->path(), why);
        return;
    }
    for (const StoryRef& ref : walkOrder(kind == StoryKind::Header)) {
        const std::string why = m_document->clearRefusal(ref, m_keepPageNumbers, false);
        if (!why.empty())
            refused(m_document->path(), why);
    }
}

void Word97WordDocument::SelectionDelete()
{
    // Throws outside the panes or without a whole-story selection, before anything is changed.
    const StoryRef& story = m_walk.storyToDelete();
    NativeCall([&] {
        // Set apart only now: whether page numbers are kept is told after the first page is.
        if (m_firstPagePending) {
            m_document->setDifferentFirstPage(0, story.kind, m_keepPageNumbers);
            m_firstPagePending = false;
        }
        // The whole walk is checked once per seek; later deletes in the same walk go straight to
        // clearStory.
        if (!m_walkChecked) {
            checkWalk();
            m_walkChecked = true;
        }
        m_document->clearStory(story, m_keepPageNumbers, m_firstPageOnly);
    });
}

int Word97WordDocument::HeaderFooterIndex()
{
    const StoryRef* story = m_walk.current();
    // 0 in the main document, where no story is current.
    if (!story)
        return 0;
    // Follows Word's numbering: 1 primary, 2 first page, 3 even pages.
    switch (story->slot) {
    case StorySlot::First:
        return 2;
    case StorySlot::Even:
        return 3;
    case StorySlot::Default:
        break;
    }
    return 1;
}

void Word97WordDocument::NextHeaderFooter()
{
    m_walk.next();
}

void Word97WordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    NativeCall([&] {
        if (!on) {
            // Turning it off is only allowed when there is no separate first page, and then
            // nothing changes.
            if (m_document->differentFirstPage(0))
                throw Failure(QStringLiteral("A different first page cannot be turned off here."), 4605);
            return;
        }
        // Refused now if it cannot be done even without page numbers kept; done at the first delete.
        const std::string why = m_document->firstPageRefusal(
            0, m_walk.headers() ? StoryKind::Header : StoryKind::Footer, m_keepPageNumbers);
        if (!why.empty())
            refused(m_document->path(), why);
        // Both flags are set only after the refusal check passes. The pending flag makes the next
        // SelectionDelete do the split, and the restart rebuilds the walk so that it starts at the
        // First slot.
        m_firstPageOnly = true;
        m_firstPagePending = true;
        m_walk.restart([this](bool headers) { return walkOrder(headers); });
    });
}

int Word97WordDocument::ProtectionType()
{
    // Set by Unprotect, after which the engine is not asked again.
    if (m_editableDespiteProtection)
        return NoProtection;
    return EngineCall([&] { return static_cast<int>(m_document->protection()); });
}

void Word97WordDocument::Unprotect()
{
    // As for .docx: protection guards the body, and the result keeps it; a password stops us.
    EngineCall([&] {
        // An unprotected document is left alone and not marked editable, so ProtectionType keeps
        // asking the engine.
        if (m_document->protection() == engine::Protection::None)
            return;
        m_document->unprotect();
        m_editableDespiteProtection = true;
    });
}

QString Word97WordDocument::Name()
{
    return FileNameOfPath(FullName());
}

QString Word97WordDocument::FullName() const
{
    return FileNameCodec::decode(m_document->path());
}
