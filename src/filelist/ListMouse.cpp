/*
 * Moves a picked-up list entry through the list while the button is held. MouseDown arms the
 * carry. ItemClick records the selected entry as a persistent index and shows the drag picture.
 * Each MouseMove over a different entry exchanges the two paths and follows the carried one.
 * MouseUp disarms the carry and shows the arrow. The pressed flag and the carried index are the
 * shared state, and MouseMove leaves the list alone until MouseDown has run.
 */
#include "ListMouse.h"

#include "CursorFile.h"
#include "Failure.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "WindowPointer.h"

#include <QCursor>

namespace {
// Screen heights in pixels. Between them, from 305 to 364, no scrolling happens.
constexpr int kScrollUpBelow = 305;
constexpr int kScrollDownFrom = 365;
}

ListMouse::ListMouse(FileListView& list, WindowPointer& windowPointer, QString dragPointerFile)
    : m_list(list)
    , m_windowPointer(windowPointer)
    , m_dragPointerFile(std::move(dragPointerFile))
{
}

void ListMouse::MouseDown()
{
    m_listButtonDown = true;
}

void ListMouse::ItemClick()
{
    // A missing or unreadable picture leaves the platform's default pointer rather than
    // ending the program over a cosmetic file.
    try {
        m_list.listPointer().setCustomCursor(LoadCursorFile(m_dragPointerFile));
    } catch (const Failure&) {
    }
    m_list.listPointer().set(WindowPointer::Custom);
    m_list.setDragEnabled(false);
    const int selected = m_list.selectedPosition();
    // Positions are 1-based and rows 0-based. With nothing selected the index stays invalid, so
    // later moves exchange nothing.
    m_draggedEntry
        = selected > 0 ? QPersistentModelIndex(m_list.fileList()->index(selected - 1)) : QPersistentModelIndex();
}

int ListMouse::draggedPosition() const
{
    return m_draggedEntry.isValid() ? m_draggedEntry.row() + 1 : 0;
}

int ListMouse::scrollTarget(int screenY, int hovered, int entryCount)
{
    // For example, at y 200 over position 5 the target is 4, but over position 1 it is 0. At y 400
    // over the last of 7 entries it is also 0.
    if (screenY < kScrollUpBelow)
        return hovered >= 2 ? hovered - 1 : 0;
    if (screenY >= kScrollDownFrom)
        return hovered + 1 <= entryCount ? hovered + 1 : 0;
    return 0;
}

void ListMouse::MouseMove(const QPoint& listPos)
{
    if (!m_windowPointer.busy())
        m_windowPointer.set(WindowPointer::Default);
    if (!m_listButtonDown)
        return;

    FileListModel& model = *m_list.fileList();
    m_hoverEntry = m_list.indexAt(listPos);
    if (m_hoverEntry.isValid() && m_draggedEntry.isValid()) {
        const int from = m_draggedEntry.row() + 1;
        const int to = m_hoverEntry.row() + 1;
        const QString carried = model.EntryPath(from);
        const QString passed = model.EntryPath(to);
        // Equal texts, including hovering the carried entry itself, change nothing, so the
        // selection and the scroll stay put.
        if (carried != passed) {
            model.SetEntryPath(from, passed);
            model.SetEntryPath(to, carried);
            m_list.selectPosition(to);
            // The carried entry now sits at the hovered place, so the next move carries it on from
            // there.
            m_draggedEntry = model.index(to - 1);
            if (const int target = scrollTarget(QCursor::pos().y(), to, model.EntryCount()))
                m_list.scrollTo(model.index(target - 1));
        }
    }
    m_hoverEntry = QPersistentModelIndex();
}

void ListMouse::MouseUp()
{
    m_listButtonDown = false;
    m_list.listPointer().set(WindowPointer::Arrow);
}
