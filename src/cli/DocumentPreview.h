#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What a run would do with one document, found by reading it only: nothing is written or
// locked. Documents our engine edits are opened and their stories listed; those that go
// through LibreOffice are not opened (`inspected` is false), only named by their format.
struct DocumentPreview {
    struct Story {
        int section = 1; // counted from 1, as a user counts them
        QString kind; // "header" or "footer"
        QString type; // "first", "even" or "default"
        bool shows = false; // has text or anything else a page would show
        QString excerpt; // one line: its text, then "picture", "table", "field PAGE"...
    };

    bool refused = false; // the run would fail on it (damaged, encrypted, password-protected)
    QString reason; // why it would be refused
    bool inspected = false;
    QStringList notes;
    std::vector<Story> stories; // the stories the run would empty, in the run's order

    int count(const QString& kind) const;

    // `firstPageOnly`: only the story the first page shows, as the run sets it apart.
    static DocumentPreview of(const QString& path, bool headers, bool footers, bool firstPageOnly);
};
