#pragma once

#include "Failure.h"
#include "WordDocument.h"

#include <functional>
#include <vector>

// The header and footer panes as both document adapters serve them: seeking a kind starts a
// walk over its stories in the order the source gives (the first page's story first), the
// selection is a whole story, and stepping past the last story fails, which ends the removal loop.
template <class Story> class StoryWalk {
public:
    // The stories of one kind, headers when `headers`, in walk order.
    using Source = std::function<std::vector<Story>(bool headers)>;

    void seek(int seekView, const Source& storiesOf)
    {
        switch (seekView) {
        case WordDocument::SeekMainDocument:
            m_walk.clear();
            break;
        case WordDocument::SeekCurrentPageHeader:
        case WordDocument::SeekCurrentPageFooter:
            m_walk = storiesOf(seekView == WordDocument::SeekCurrentPageHeader);
            break;
        default:
            throw Failure(QStringLiteral("Invalid view: %1").arg(seekView), 5);
        }
        m_seekView = seekView;
        m_position = 0;
        m_wholeStorySelected = false;
    }

    // Starts the current kind's walk again, after the stories themselves changed.
    void restart(const Source& storiesOf)
    {
        if (inHeaderOrFooter())
            seek(m_seekView, storiesOf);
    }

    bool inHeaderOrFooter() const { return m_seekView != WordDocument::SeekMainDocument && !m_walk.empty(); }
    bool headers() const { return m_seekView == WordDocument::SeekCurrentPageHeader; }

    void selectWholeStory() { m_wholeStorySelected = true; }

    // The story a Delete empties; the body is never one.
    const Story& storyToDelete() const
    {
        if (!inHeaderOrFooter())
            throw Failure(QStringLiteral("Only header and footer text can be deleted."), 4605);
        if (!m_wholeStorySelected)
            throw Failure(QStringLiteral("Only a whole header or footer can be deleted."), 4605);
        return m_walk[m_position];
    }

    // The story the walk is on; none outside the header and footer panes.
    const Story* current() const { return inHeaderOrFooter() ? &m_walk[m_position] : nullptr; }

    void next()
    {
        if (!inHeaderOrFooter())
            throw Failure(
                QStringLiteral("This command is not available because the selection is not in a header or footer."),
                4605);
        if (m_position + 1 >= m_walk.size())
            throw Failure(QStringLiteral("There is no further header or footer."), Failure::NoFurtherStory);
        ++m_position;
        m_wholeStorySelected = false;
    }

private:
    int m_seekView = WordDocument::SeekMainDocument;
    std::vector<Story> m_walk;
    size_t m_position = 0;
    bool m_wholeStorySelected = false;
};
