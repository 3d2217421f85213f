#pragma once

#include <QString>

// What the last run made of a listed document, shown beside its entry until the list
// changes or the next run starts. The note says why it failed or was skipped, or where
// the result went.
struct EntryMark {
    enum class Kind { None, Done, Failed, Skipped };

    Kind kind = Kind::None;
    QString note;

    // One line for the entry's tooltip: "Failed: <note>"; empty for no mark.
    QString line() const;
};
