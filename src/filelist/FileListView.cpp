#include "FileListView.h"

#include "FileListModel.h"
#include "WindowPointer.h"

#include <QHeaderView>
#include <QKeyEvent>

FileListView::FileListView(FileListModel* model, const WindowPointer& windowPointer, QWidget* parent)
    : QTreeView(parent), m_model(model), m_pointer(windowPointer)
{
    setModel(model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    setToolTip(QStringLiteral(
        "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names."));
}

int FileListView::selectedPosition() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void FileListView::selectPosition(int i)
{
    const QModelIndex index = m_model->index(i - 1);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FileListView::RemoveSelectedEntry()
{
    if (m_pointer.busy())
        return;
    if (m_model->EntryCount() == 0)
        return;
    const int position = selectedPosition();
    if (position == 0)
        return;
    m_model->RemoveEntry(position);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        RemoveSelectedEntry();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The selected entry goes, wherever in the list the double-click lands.
    RemoveSelectedEntry();
    event->accept();
}
