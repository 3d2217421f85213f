/*
 * Adapts a LibreOffice document to the WordDocument automation members. A StoryWalk keeps the
 * pane, the selected story and the position in the walk; storiesOf supplies it the shown header or
 * footer stories, both when seeking and when restarting after a different first page is made.
 * Deletion clears the walk's story through the document, keeping page-number paragraphs when
 * asked. Calls on LibreOffice go through OfficeCall; Name and FullName decode the stored path.
 */
#include "OfficeWordDocument.h"

#include "Failure.h"
#include "FileNameCodec.h"
#include "OfficeCall.h"
#include "PathHelpers.h"

using office::Band;

OfficeWordDocument::OfficeWordDocument(std::unique_ptr<office::OfficeDocument> document)
    : m_document(std::move(document))
{
}

std::vector<office::OfficeStory> OfficeWordDocument::storiesOf(bool headers) const
{
    // headers chooses the band: true asks for Header stories, false for Footer ones.
    return OfficeCall([&] { return m_document->shownStories(headers ? Band::Header : Band::Footer); });
}

void OfficeWordDocument::SetSeekView(int seekView)
{
    // seek gets storiesOf as a callback and chooses which band to ask for from seekView.
    m_walk.seek(seekView, [this](bool headers) { return storiesOf(headers); });
}

void OfficeWordDocument::SelectionWholeStory()
{
    m_walk.selectWholeStory();
}

void OfficeWordDocument::SelectionDelete()
{
    const office::OfficeStory& story = m_walk.storyToDelete();
    // Once making a different first page failed, every delete is refused with 4605, since clearing
    // then would empty the story on every page.
    if (m_firstPageRefused)
        throw Failure(QStringLiteral("%1 has no first page of its own to delete from.").arg(Name()), 4605);
    // The band follows the pane the walk is in, not the story itself.
    const Band band = m_walk.headers() ? Band::Header : Band::Footer;
    OfficeCall([&] { m_document->clearStory(band, story, m_keepPageNumbers); });
}

int OfficeWordDocument::HeaderFooterIndex()
{
    // A page style's texts go as one story, counted with the default pages.
    const office::OfficeStory* story = m_walk.current();
    // No current story gives 0, a first-page-only story gives 2, and any other story 1.
    return !story ? 0 : story->firstPageOnly ? 2 : 1;
}

void OfficeWordDocument::NextHeaderFooter()
{
    m_walk.next();
}

void OfficeWordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    // Turning it off is refused with 4605 without asking LibreOffice.
    if (!on)
        throw Failure(QStringLiteral("A different first page cannot be turned off here."), 4605);
    try {
        OfficeCall([&] { m_document->setDifferentFirstPage(); });
    } catch (const Failure&) {
        // Deleting now would empty every page's story, not the first page's.
        m_firstPageRefused = true;
        // The flag is set before rethrowing, so the caller still sees the failure and later
        // SelectionDelete calls refuse.
        throw;
    }
    // The selection stays on the current page, whose story is now the first page's own.
    m_walk.restart([this](bool headers) { return storiesOf(headers); });
}

int OfficeWordDocument::ProtectionType()
{
    return OfficeCall([&] { return m_document->protection(); });
}

void OfficeWordDocument::Unprotect()
{
    OfficeCall([&] { m_document->unprotect(); });
}

QString OfficeWordDocument::Name()
{
    return FileNameOfPath(FileNameCodec::decode(m_document->path()));
}

QString OfficeWordDocument::FullName() const
{
    return FileNameCodec::decode(m_document->path());
}
