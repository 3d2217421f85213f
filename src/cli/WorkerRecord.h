#pragma once

#include "RunJournal.h"

#include <QByteArray>
#include <QString>

struct CliRequest;

// What a run and its worker processes say to each other, one line of JSON per record. Texts
// that may hold a name's bytes travel as those bytes (through FileNameCodec), so nothing is lost.
// To a worker, on its standard input: the run's request first, then one document at a time.
// From a worker, on its record descriptor: the journal entry of each document it was given (by
// the run's index of it), or a failure that concerned no document.
class WorkerRecord {
public:
    // Where a worker writes its records: a descriptor of their own, apart from everything a
    // worker and what it starts may print.
    static constexpr int kDescriptor = 3;

    static QByteArray requestLine(const CliRequest& request);
    static QByteArray documentLine(int index, const QString& document, const QString& place);
    static QByteArray entryLine(int index, const RunJournal::Entry& entry);
    static QByteArray problemLine(const QString& problem);

    // Each reader takes one line without its newline and answers false for a line that is not
    // such a record.
    static bool readRequest(const QByteArray& line, CliRequest* request);
    static bool readDocument(const QByteArray& line, int* index, QString* document, QString* place);
    // An entry (index >= 0, entry filled) or a problem (index -1, problem filled).
    static bool read(const QByteArray& line, int* index, RunJournal::Entry* entry, QString* problem);
};
