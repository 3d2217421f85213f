/*
 * Shows the FileListModel as a one-column, single-selection tree with no editing. The view handles
 * its own tooltips, removals and file drops. Double-click or Delete removes the selected entry
 * unless the window pointer reports busy. Mouse presses, moves and releases are re-emitted as
 * signals. While a button is held, the view's own move handling is suppressed so the window can
 * move the entry. Drops of local files are turned into paths and handed on through filesDropped;
 * the model itself never adds them.
 */
#include "FileListView.h"

#include "FileListModel.h"
#include "FileNameCodec.h"
#include "WindowPointer.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

FileListView::FileListView(FileListModel* model, const WindowPointer& windowPointer, QWidget* parent)
    : QTreeView(parent)
    , m_model(model)
    , m_pointer(windowPointer)
    , m_listPointer(viewport())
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
    // Entries never leave the list as drag data; drops are decided here, not by the model.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    viewport()->setMouseTracking(true);
    // The designed text is the view's own tooltip, and toolTipAt appends it to every entry
    // tooltip.
    setToolTip(designedToolTip());
}

QString FileListView::designedToolTip()
{
    return QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
                          "window to reveal full names.");
}

QString FileListView::toolTipAt(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    // Over empty space, only the designed tooltip is shown.
    if (!index.isValid())
        return toolTip();
    QStringList lines;
    const QRect row = visualRect(index);
    // The visible part ends at the row's edge or the viewport's edge, whichever comes first.
    const int shownUpTo = std::min(row.right() + 1, viewport()->width());
    // The full name is added only when the text would run past what is visible.
    if (row.left() + sizeHintForIndex(index).width() > shownUpTo)
        lines << index.data(Qt::DisplayRole).toString();
    // Rows are 0-based and mark takes a 1-based position, hence the +1.
    const QString outcome = FileNameCodec::visible(m_model->mark(index.row() + 1).line());
    if (!outcome.isEmpty())
        lines << outcome;
    lines << toolTip();
    return lines.join(QLatin1Char('\n'));
}

bool FileListView::viewportEvent(QEvent* event)
{
    // Tooltips are built here for each entry; every other viewport event goes to QTreeView.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), toolTipAt(help->pos()), viewport());
        return true;
    }
    return QTreeView::viewportEvent(event);
}

int FileListView::selectedPosition() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Returns 0 when nothing is selected, and a 1-based position otherwise.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void FileListView::selectPosition(int i)
{
    // The position is converted to a row index here, and the whole row is selected and made
    // current.
    const QModelIndex index = m_model->index(i - 1);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FileListView::RemoveSelectedEntry()
{
    // Nothing is removed while the window pointer reports busy.
    if (m_pointer.busy())
        return;
    if (m_model->EntryCount() == 0)
        return;
    const int position = selectedPosition();
    // With nothing selected there is nothing to remove.
    if (position == 0)
        return;
    m_model->RemoveEntry(position);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    // Delete removes the selected entry, and the key is not passed on to QTreeView.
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
    // QTreeView never sees the double-click, so it neither selects nor expands anything.
    event->accept();
}

void FileListView::mousePressEvent(QMouseEvent* event)
{
    // Emitted first, for every press, including presses beside the entries.
    emit mouseDown(event->button());
    // A press beside the entries (below the last, right of the column) keeps the selection:
    // it is the first click of a double-click that removes the selected entry.
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void FileListView::mouseMoveEvent(QMouseEvent* event)
{
    // Emitted for every move, with or without a button held.
    emit mouseMove(event->buttons(), event->position().toPoint());
    // With a button held the window carries the entry itself; the view's own drag
    // selection and scrolling would fight it.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event)
{
    // QTreeView handles the release before listeners hear of it, so they see the selection as it
    // ends up.
    QTreeView::mouseReleaseEvent(event);
    emit mouseUp(event->button());
}

bool FileListView::OffersDroppedFiles(const QMimeData* data)
{
    // Only URL data qualifies.
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    // An empty URL list, or any URL that is not a local file, rejects the whole drop.
    return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (OffersDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    // Checked again on each move, so the drag cursor matches whether a drop would be taken.
    if (OffersDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dropEvent(QDropEvent* event)
{
    // The drop repeats the test, so nothing is accepted that was not offered as local files.
    if (!OffersDroppedFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << FileNameCodec::fromLocalUrl(url);
    event->acceptProposedAction();
    // The paths are handed on to whoever is connected; the view itself adds nothing to the model.
    emit filesDropped(paths);
}
