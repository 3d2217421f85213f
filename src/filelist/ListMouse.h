#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

class FileListView;
class WindowPointer;

// The list's mouse procedures. An entry picked up by a click is carried up or down while the
// button is held: each move over another entry exchanges the two texts, selects the new place
// and, near the top or the bottom of the screen, scrolls one entry further. Every move also
// restores the window's default pointer unless the hourglass shows.
class ListMouse {
public:
    // dragPointerFile: the picture the list shows while an entry is picked up.
    ListMouse(FileListView& list, WindowPointer& windowPointer, QString dragPointerFile);

    void MouseDown();
    void ItemClick();
    void MouseMove(const QPoint& listPos); // in the list's own (viewport) coordinates
    void MouseUp();

    bool listButtonDown() const { return m_listButtonDown; }
    // Position of the entry being carried, 0 when there is none (never picked, or removed since).
    int draggedPosition() const;

    // The position to bring into view after an exchange over position `hovered` with the
    // pointer at screen height y, or 0 for none. Fixed screen heights, wherever the window is.
    static int scrollTarget(int screenY, int hovered, int entryCount);

private:
    FileListView& m_list;
    WindowPointer& m_windowPointer;
    QString m_dragPointerFile;
    bool m_listButtonDown = false;
    // References to entries: they follow their entry when rows above it go, and lapse when it goes.
    QPersistentModelIndex m_draggedEntry;
    QPersistentModelIndex m_hoverEntry;
};
