#include "EngineWordDocument.h"

#include "EngineCall.h"
#include "Failure.h"
#include "PathHelpers.h"

#include <QFile>

using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

EngineWordDocument::EngineWordDocument(std::unique_ptr<engine::Document> document)
    : m_document(std::move(document))
{
}

void EngineWordDocument::startWalk(StoryKind kind)
{
    const StoryRef firstPage{0, kind, m_document->differentFirstPage(0) ? StorySlot::First : StorySlot::Default};
    m_walk = {firstPage};
    for (const StoryRef& ref : m_document->shownStories(kind))
        if (!(ref == firstPage))
            m_walk.push_back(ref);
    m_position = 0;
    m_wholeStorySelected = false;
}

void EngineWordDocument::SetSeekView(int seekView)
{
    EngineCall([&] {
        switch (seekView) {
        case SeekMainDocument:
            m_walk.clear();
            break;
        case SeekCurrentPageHeader:
            startWalk(StoryKind::Header);
            break;
        case SeekCurrentPageFooter:
            startWalk(StoryKind::Footer);
            break;
        default:
            throw Failure(QStringLiteral("Invalid view: %1").arg(seekView), 5);
        }
        m_seekView = seekView;
        m_wholeStorySelected = false;
    });
}

void EngineWordDocument::SelectionWholeStory()
{
    m_wholeStorySelected = true;
}

void EngineWordDocument::SelectionDelete()
{
    if (m_seekView == SeekMainDocument || m_walk.empty())
        throw Failure(QStringLiteral("Only header and footer text can be deleted."), 4605);
    if (!m_wholeStorySelected)
        throw Failure(QStringLiteral("Only a whole header or footer can be deleted."), 4605);
    EngineCall([&] { m_document->clearStory(m_walk[m_position]); });
}

void EngineWordDocument::NextHeaderFooter()
{
    if (m_seekView == SeekMainDocument || m_walk.empty())
        throw Failure(QStringLiteral("This command is not available because the selection is not in a header or footer."),
                      4605);
    if (m_position + 1 >= m_walk.size())
        throw Failure(QStringLiteral("There is no further header or footer."), 4605);
    ++m_position;
    m_wholeStorySelected = false;
}

void EngineWordDocument::SetDifferentFirstPageHeaderFooter(bool on)
{
    EngineCall([&] {
        if (!on) {
            if (m_document->differentFirstPage(0))
                throw Failure(QStringLiteral("A different first page cannot be turned off here."), 4605);
            return;
        }
        m_document->setDifferentFirstPage(0);
        // The selection stays on the current page, whose story is now the first page's own.
        if (m_seekView == SeekCurrentPageHeader)
            startWalk(StoryKind::Header);
        else if (m_seekView == SeekCurrentPageFooter)
            startWalk(StoryKind::Footer);
    });
}

int EngineWordDocument::ProtectionType()
{
    return EngineCall([&] { return static_cast<int>(m_document->protection()); });
}

void EngineWordDocument::Unprotect()
{
    EngineCall([&] { m_document->unprotect(); });
}

QString EngineWordDocument::Name()
{
    return FileNameOfPath(QFile::decodeName(QByteArray::fromStdString(m_document->path())));
}
