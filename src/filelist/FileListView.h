#pragma once

#include "WindowPointer.h"

#include <QTreeView>

class FileListModel;
class QMimeData;

// The list as the user sees it: one column of paths. The Delete key and a double-click
// remove the selected entry, except while the window shows the hourglass. Only drops of local
// files and folders are accepted; the window decides what a drop adds.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    FileListView(FileListModel* model, const WindowPointer& windowPointer, QWidget* parent = nullptr);

    FileListModel* fileList() const { return m_model; }
    // Position (1-based) of the selected entry, 0 when none is selected.
    int selectedPosition() const;
    void selectPosition(int i);
    void RemoveSelectedEntry();

    // The list's own pointer (0 default, 1 arrow, 99 the picture it is given).
    WindowPointer& listPointer() { return m_listPointer; }
    // The list's own tooltip; over an entry, the full path stands above it where it is cut
    // short, and the last run's outcome where the entry is marked.
    static QString designedToolTip();
    QString toolTipAt(const QPoint& viewportPos) const;
    // Whether data offers the platform's dropped-files format: local file URLs and nothing else.
    static bool OffersDroppedFiles(const QMimeData* data);

signals:
    // Every press, move and release over the rows, before the list's own handling.
    void mouseDown(Qt::MouseButton button);
    void mouseMove(Qt::MouseButtons buttons, const QPoint& pos);
    void mouseUp(Qt::MouseButton button);
    // Local paths of a drop, in the drop's order.
    void filesDropped(const QStringList& paths);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FileListModel* m_model;
    const WindowPointer& m_pointer;
    WindowPointer m_listPointer;
};
