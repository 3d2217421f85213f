#pragma once

#include "RunJournal.h"

#include <QByteArray>
#include <QString>

// What a worker process hands back to the run that started it, one line of JSON each on its
// standard output: the journal entry of one of its documents (by its place in the worker's
// list), or a failure that concerned no document.
class WorkerRecord {
public:
    static QByteArray entryLine(int index, const RunJournal::Entry& entry);
    static QByteArray problemLine(const QString& problem);

    // Reads one line: an entry (index >= 0, entry filled) or a problem (index -1, problem
    // filled). False for a line that is neither.
    static bool read(const QByteArray& line, int* index, RunJournal::Entry* entry, QString* problem);
};
