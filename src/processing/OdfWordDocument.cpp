/*
 * Presents one OpenDocument text of our engine through the WordDocument members, in the same way
 * as the .docx document. A StoryWalk built by walkOrder holds the current header or footer story,
 * SelectionDelete empties it and NextHeaderFooter moves on. The calls that change stories go
 * through NativeCall, so an engine refusal becomes Failure::NativeRefused; seeking and protection
 * go through EngineCall and fail plainly.
 */
#include "OdfWordDocument.h"

#include "EngineCall.h"
#include "Failure.h"
#include "FileNameCodec.h"
#include "NativeCall.h"
#include "PathHelpers.h"

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

OdfWordDocument::OdfWordDocument(std::unique_ptr<odf::OdfDocument> document)
    : m_document(std::move(document))
{
}

std::vector<StoryRef> OdfWordDocument::walkOrder(bool headers) const
{
    const StoryKind kind = headers ? StoryKind::Header : StoryKind::Footer;
    // Section 0 stands for the first page: it uses its First story when it has a different first
    // page, and its Default story otherwise.
    const StoryRef firstPage { 0, kind, m_document->differentFirstPage(0) ? StorySlot::First : StorySlot::Default };
    std::vector<StoryRef> walk { firstPage };
    for (const StoryRef& ref : m_document->shownStories(kind))
        if (!(ref == firstPage))
            walk.push_back(ref);
    return walk;
}

void OdfWordDocument::SetSeekView(int seekView)
{
    EngineCall([&] { m_walk.seek(seekView, [this](bool headers) { return walkOrder(headers); }); });
}

void OdfWordDocument::SelectionWholeStory()
{
    m_walk.selectWholeStory();
}

void OdfWordDocument::SelectionDelete()
{
    const StoryRef& story = m_walk.storyToDelete();
    // An Unsupported error from clearing becomes NativeRefused, which lets a FallbackWordDocument
    // replay the calls so far on another engine.
    NativeCall([&] { m_document->clearStory(story, m_keepPageNumbers); });
}

int OdfWordDocument::HeaderFooterIndex()
{
    const StoryRef* story = m_walk.current();
    // No current story gives 0; Default gives 1, First 2 and Even 3.
    if (!story)
        return 0;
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

void OdfWordDocument::NextHeaderFooter()
{
    m_walk.next();
}

void OdfWordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    NativeCall([&] {
        // Turning it off is accepted only when it is already off; otherwise it fails with 4605.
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

int OdfWordDocument::ProtectionType()
{
    // Once Unprotect has run, protection is reported as none, while the file keeps it.
    if (m_editableDespiteProtection)
        return NoProtection;
    return EngineCall([&] { return static_cast<int>(m_document->protection()); });
}

void OdfWordDocument::Unprotect()
{
    // As for .docx: protection guards the body, and the result keeps it; a password stops us.
    EngineCall([&] {
        if (m_document->protection() == engine::Protection::None)
            return;
        // Here unprotect is called for any protection, not only one with a password; if it throws,
        // the flag stays unset.
        m_document->unprotect();
        m_editableDespiteProtection = true;
    });
}

QString OdfWordDocument::Name()
{
    // Only the file-name part of the decoded path.
    return FileNameOfPath(FullName());
}

QString OdfWordDocument::FullName() const
{
    return FileNameCodec::decode(m_document->path());
}
