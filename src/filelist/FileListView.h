#pragma once

#include <QTreeView>

class FileListModel;
class WindowPointer;

// The list as the user sees it: one column of paths. The Delete key and a double-click
// remove the selected entry, except while the window shows the hourglass.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    FileListView(FileListModel* model, const WindowPointer& windowPointer, QWidget* parent = nullptr);

    FileListModel* fileList() const { return m_model; }
    // Position (1-based) of the selected entry, 0 when none is selected.
    int selectedPosition() const;
    void selectPosition(int i);
    void RemoveSelectedEntry();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    FileListModel* m_model;
    const WindowPointer& m_pointer;
};
