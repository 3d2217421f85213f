#pragma once

#include "EmptiedTypes.h"

#include <QString>

// What became of one listed document in a run: the record the window marks its entries
// with and the command line summarises and reports.
struct DocumentOutcome {
    enum class Status { Done, Failed, Skipped };

    QString input; // the path as listed
    QString output; // where the result was saved; empty when nothing was
    Status status = Status::Failed;
    QString reason; // why it failed or was skipped; empty when done
    int headersEmptied = 0; // header (footer) stories emptied in the saved result
    int footersEmptied = 0;
    EmptiedTypes headerTypes {}; // the same, by the pages they serve
    EmptiedTypes footerTypes {};
};
