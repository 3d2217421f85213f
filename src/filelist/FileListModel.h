#pragma once

#include "EntryMark.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

// The documents the next run will process: full paths, in order, positions 1 to N.
// Duplicates are allowed; nothing is tested when a path is added. Entries can carry the
// mark of the last run's outcome (shown as their icon); any change of the list drops them.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    void AppendPath(const QString& path);
    int EntryCount() const;
    // Throws Failure when i is not a position of the list.
    QString EntryPath(int i) const;
    void SetEntryPath(int i, const QString& path);
    void RemoveEntry(int i);
    void ClearEntries();
    // Exact, case-sensitive comparison with every entry.
    bool ListContainsPath(const QString& path) const;

    // Throws Failure when i is not a position of the list.
    void setMark(int i, const EntryMark& mark);
    EntryMark mark(int i) const; // no mark for a position that has none or does not exist
    void clearMarks();

    void setColumnCaption(const QString& caption);
    QString columnCaption() const { return m_caption; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void checkPosition(int i) const;

    QStringList m_paths;
    QHash<int, EntryMark> m_marks; // by row
    QString m_caption;
};
