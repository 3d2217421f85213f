#pragma once

#include "EmptiedTypes.h"
#include "EngineChoice.h"
#include "ReasonCode.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

// What a run would do with one document, found by reading it only: nothing is written or
// locked. Documents our engine edits are opened by it; those that go through LibreOffice are
// opened read-only in our LibreOffice (whose temporaries stay in its own profile), where a
// section is a page style in use, counted in the order the run goes over them.
struct DocumentPreview {
    struct Story {
        int section = 1; // counted from 1, as a user counts them
        QString kind; // "header" or "footer"
        QString type; // "first", "even" or "default"
        bool shows = false; // has text or anything else a page would show
        QString excerpt; // one line: its text, then "picture", "table", "field PAGE"...
        bool keepsPageNumber = false; // with page numbers kept, this story keeps one
    };

    bool refused = false; // the run would fail on it (damaged, encrypted, password-protected)
    QString reason; // why it would be refused
    ReasonCode reasonCode = ReasonCode::None; // the same as a word that stays
    bool inspected = false; // opened; false when it could not be (then refused, or LibreOffice missing)
    // LibreOffice would save it: only that save tells whether the sections and page layout survive.
    bool decidedOnSave = false;
    QStringList notes;
    std::vector<Story> stories; // the stories the run would empty, in the run's order

    // The stories of that kind ("header", "footer") the run would empty, by the pages they serve,
    // counted as the run counts them; and their number.
    EmptiedTypes headerTypes, footerTypes;
    int count(const QString& kind) const;

    struct Request {
        bool headers = false;
        bool footers = false;
        bool firstPageOnly = false; // only the story the first page shows, as the run sets it apart
        bool keepPageNumbers = false;
        EngineChoice engine = EngineChoice::OwnFirst;
        std::chrono::milliseconds officeCallLimit { std::chrono::minutes(3) };
    };
    static DocumentPreview of(const QString& path, const Request& request);

private:
    static void ofOffice(DocumentPreview& preview, const QString& path, const Request& request);
};
