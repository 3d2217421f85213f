/*
 * Holds the list of paths and the run marks behind the file list view. The public methods take
 * positions 1 to N and map them to model rows 0 to N-1. Marks are keyed by row, so every method
 * that changes the paths drops all marks first; otherwise a mark could end up beside another
 * entry. data shows a path's visible name as the display and the mark's icon as the decoration.
 */
#include "FileListModel.h"

#include "EntryMarkIcon.h"
#include "Failure.h"
#include "FileNameCodec.h"

FileListModel::FileListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FileListModel::AppendPath(const QString& path)
{
    // Cleared before the row is inserted, so the marks never outlive a list change.
    clearMarks();
    const int row = static_cast<int>(m_paths.size());
    beginInsertRows({}, row, row);
    m_paths.append(path);
    endInsertRows();
}

int FileListModel::EntryCount() const
{
    return static_cast<int>(m_paths.size());
}

void FileListModel::checkPosition(int i) const
{
    // Position 0 and positions past the end both throw, as does any call on an empty list.
    if (i < 1 || i > m_paths.size())
        throw Failure(QStringLiteral("Index out of bounds"), Failure::IndexOutOfBounds);
}

QString FileListModel::EntryPath(int i) const
{
    checkPosition(i);
    return m_paths[i - 1];
}

void FileListModel::SetEntryPath(int i, const QString& path)
{
    checkPosition(i);
    // Only DisplayRole changes for the edited row, but every mark is dropped first.
    clearMarks();
    m_paths[i - 1] = path;
    const QModelIndex changed = index(i - 1);
    emit dataChanged(changed, changed, { Qt::DisplayRole });
}

void FileListModel::RemoveEntry(int i)
{
    checkPosition(i);
    // Removing a row shifts the rows after it, which would leave row-keyed marks on the wrong
    // entries.
    clearMarks();
    beginRemoveRows({}, i - 1, i - 1);
    m_paths.removeAt(i - 1);
    endRemoveRows();
}

void FileListModel::ClearEntries()
{
    // The reset repaints everything, so clearing m_marks inside it needs no separate dataChanged.
    beginResetModel();
    m_marks.clear();
    m_paths.clear();
    endResetModel();
}

bool FileListModel::ListContainsPath(const QString& path) const
{
    return m_paths.contains(path, Qt::CaseSensitive);
}

void FileListModel::setMark(int i, const EntryMark& mark)
{
    checkPosition(i);
    // A None mark removes the entry's key instead of storing an empty mark.
    if (mark.kind == EntryMark::Kind::None)
        m_marks.remove(i - 1);
    else
        m_marks.insert(i - 1, mark);
    const QModelIndex changed = index(i - 1);
    emit dataChanged(changed, changed, { Qt::DecorationRole });
}

EntryMark FileListModel::mark(int i) const
{
    // value() returns a default EntryMark, of kind None, for a missing row, including a position
    // out of range.
    return m_marks.value(i - 1);
}

void FileListModel::clearMarks()
{
    // Returns early so that no dataChanged signal is sent when there was nothing to drop.
    if (m_marks.isEmpty())
        return;
    m_marks.clear();
    // Repaints the decoration of every row, since marks may have been on any of them.
    emit dataChanged(index(0), index(static_cast<int>(m_paths.size()) - 1), { Qt::DecorationRole });
}

void FileListModel::setColumnCaption(const QString& caption)
{
    m_caption = caption;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_paths.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    if (role == Qt::DisplayRole)
        return FileNameCodec::visible(m_paths[index.row()]); // a byte of a name that is not UTF-8 as "\xE9"
    if (role == Qt::DecorationRole && m_marks.contains(index.row()))
        return EntryMarkIcon(m_marks.value(index.row()).kind);
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The model has one column, and only its horizontal display caption is given.
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_caption;
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
