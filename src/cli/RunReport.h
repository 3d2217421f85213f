#pragma once

#include <QString>

#include <string>

class RunJournal;

// The --report file: one record per document of the journal, as JSON Lines (a name ending in
// .jsonl) or CSV (.csv, with a header line). Written whole through a temporary file beside it
// that is synced and renamed into place, so a reader never sees half a report; a link of the
// user's own is written through, as a document's is.
class RunReport {
public:
    explicit RunReport(const QString& path);

    // Empty when written, else a one-line reason naming the file.
    QString write(const RunJournal& journal) const;

private:
    QByteArray render(const RunJournal& journal) const;
    // The file the report goes to when its name is a link; empty, or why it may not be written.
    static QString throughLinks(std::string path, std::string* target);

    QString m_path;
    bool m_csv;
};
