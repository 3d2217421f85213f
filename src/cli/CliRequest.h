#pragma once

#include "EngineChoice.h"

#include <QHash>
#include <QString>
#include <QStringList>

// What one command line asks for, already checked: the paths exist, the output choice is usable.
struct CliRequest {
    bool headers = false;
    bool footers = false;
    bool firstPageOnly = false;
    bool inPlace = false;
    bool force = false; // go on when a word processor of the user is running
    QString outputFolder; // canonical, no trailing "/"; empty with --in-place
    QString pattern = QStringLiteral("*.do*");
    QStringList paths; // absolute: documents and folders, in the order given
    QHash<QString, QString> missing; // paths a --files-from list names that are not there, and why: each fails alone

    // What a run leaves besides its results, and how it places them.
    QString reportFile; // absolute; empty for none. Its name ends in .jsonl or .csv
    bool keepTree = false; // with --out: results at their relative paths under it
    QString backupSuffix; // with --in-place: each original kept as its name + this
    bool dryRun = false; // only say what would be done
    bool keepPageNumbers = false; // emptied stories keep their page-number paragraphs
    EngineChoice engine = EngineChoice::OwnFirst; // who edits Word 97 and RTF documents
    int timeoutSeconds = 180; // a LibreOffice call on one document may take this long
    int jobs = 1; // documents worked on at once, each by a worker process of its own
    bool worker = false; // this process is such a worker: request and documents on standard input
};
