#include "OfficeWordDocument.h"

#include "Failure.h"
#include "OfficeCall.h"
#include "PathHelpers.h"

#include <QFile>

using office::Band;

OfficeWordDocument::OfficeWordDocument(std::unique_ptr<office::OfficeDocument> document)
    : m_document(std::move(document))
{
}

void OfficeWordDocument::startWalk(Band band)
{
    m_band = band;
    m_walk = OfficeCall([&] { return m_document->shownStories(band); });
    m_position = 0;
    m_wholeStorySelected = false;
}

void OfficeWordDocument::SetSeekView(int seekView)
{
    switch (seekView) {
    case SeekMainDocument:
        m_walk.clear();
        break;
    case SeekCurrentPageHeader:
        startWalk(Band::Header);
        break;
    case SeekCurrentPageFooter:
        startWalk(Band::Footer);
        break;
    default:
        throw Failure(QStringLiteral("Invalid view: %1").arg(seekView), 5);
    }
    m_seekView = seekView;
    m_wholeStorySelected = false;
}

void OfficeWordDocument::SelectionWholeStory()
{
    m_wholeStorySelected = true;
}

void OfficeWordDocument::SelectionDelete()
{
    if (m_seekView == SeekMainDocument || m_walk.empty())
        throw Failure(QStringLiteral("Only header and footer text can be deleted."), 4605);
    if (!m_wholeStorySelected)
        throw Failure(QStringLiteral("Only a whole header or footer can be deleted."), 4605);
    if (m_firstPageRefused)
        throw Failure(QStringLiteral("%1 has no first page of its own to delete from.").arg(Name()), 4605);
    OfficeCall([&] { m_document->clearStory(m_band, m_walk[m_position]); });
}

void OfficeWordDocument::NextHeaderFooter()
{
    if (m_seekView == SeekMainDocument || m_walk.empty())
        throw Failure(QStringLiteral("This command is not available because the selection is not in a header or footer."),
                      4605);
    if (m_position + 1 >= m_walk.size())
        throw Failure(QStringLiteral("There is no further header or footer."), 4605);
    ++m_position;
    m_wholeStorySelected = false;
}

void OfficeWordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    if (!on)
        throw Failure(QStringLiteral("A different first page cannot be turned off here."), 4605);
    try {
        OfficeCall([&] { m_document->setDifferentFirstPage(); });
    } catch (const Failure&) {
        // Deleting now would empty every page's story, not the first page's.
        m_firstPageRefused = true;
        throw;
    }
    // The selection stays on the current page, whose story is now the first page's own.
    if (m_seekView == SeekCurrentPageHeader)
        startWalk(Band::Header);
    else if (m_seekView == SeekCurrentPageFooter)
        startWalk(Band::Footer);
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
    return FileNameOfPath(QFile::decodeName(QByteArray::fromStdString(m_document->path())));
}
