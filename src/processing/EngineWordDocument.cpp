/*
 * Presents one engine document through the WordDocument automation members. A StoryWalk keeps the
 * current header or footer story: SetSeekView starts a walk built by walkOrder,
 * SelectionWholeStory and SelectionDelete empty the current story, and NextHeaderFooter moves on.
 * Turning on a different first page restarts the walk. Unprotect sets a flag that ProtectionType
 * then honours.
 */
#include "EngineWordDocument.h"

#include "EngineCall.h"
#include "Failure.h"
#include "FileNameCodec.h"
#include "PathHelpers.h"

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

EngineWordDocument::EngineWordDocument(std::unique_ptr<engine::Document> document)
    : m_document(std::move(document))
{
}

std::vector<StoryRef> EngineWordDocument::walkOrder(bool headers) const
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

void EngineWordDocument::SetSeekView(int seekView)
{
    EngineCall([&] { m_walk.seek(seekView, [this](bool headers) { return walkOrder(headers); }); });
}

void EngineWordDocument::SelectionWholeStory()
{
    m_walk.selectWholeStory();
}

void EngineWordDocument::SelectionDelete()
{
    const StoryRef& story = m_walk.storyToDelete();
    // The keep-page-numbers choice made earlier through SetKeepPageNumbers is handed to the engine
    // here.
    EngineCall([&] { m_document->clearStory(story, m_keepPageNumbers); });
}

int EngineWordDocument::HeaderFooterIndex()
{
    const StoryRef* story = m_walk.current();
    // With no current story the answer is 0; otherwise it is 1 for Default, 2 for First and 3 for
    // Even.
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

void EngineWordDocument::NextHeaderFooter()
{
    m_walk.next();
}

void EngineWordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    EngineCall([&] {
        // Turning it off succeeds only when it is already off; a document that has a different
        // first page fails with 4605.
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

int EngineWordDocument::ProtectionType()
{
    // After Unprotect has passed over the protection, the document reports none, though the file
    // keeps it.
    if (m_editableDespiteProtection)
        return NoProtection;
    return EngineCall([&] { return static_cast<int>(m_document->protection()); });
}

void EngineWordDocument::Unprotect()
{
    // Protection guards the body, not the headers and footers we edit: the result keeps it as it
    // was. A password still stops us, as it would stop a user.
    EngineCall([&] {
        if (m_document->protection() == engine::Protection::None)
            return;
        // Without a password the protection is only passed over. With one, the engine's unprotect
        // is asked, and if it throws, the flag below stays unset and protection is still reported.
        if (m_document->protectionNeedsPassword())
            m_document->unprotect(); // refuses by name
        m_editableDespiteProtection = true;
    });
}

QString EngineWordDocument::Name()
{
    // Only the last component of the decoded path, as FileNameOfPath gives it.
    return FileNameOfPath(FileNameCodec::decode(m_document->path()));
}

QString EngineWordDocument::FullName() const
{
    return FileNameCodec::decode(m_document->path());
}
