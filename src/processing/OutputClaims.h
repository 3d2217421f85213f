#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>

// Keeps one run from writing a result over a listed original or over another result of the
// same run, and from working twice on one file reached under two names (a link and its
// target). Paths are compared as the file system resolves them, and names also by the folder
// that holds them, so a second way into a folder (a bind mount) is seen through.
class OutputClaims {
public:
    explicit OutputClaims(const QStringList& listed);

    // Why `document` may not be saved to `result`, or empty when it may; a free result is
    // claimed for it. An empty result (none computed) claims nothing. `resolvedDocument` gets
    // where the document leads, as resolved() says, for the work that follows.
    QString claim(const QString& document, const QString& result, QString* resolvedDocument = nullptr);

    // Where a path leads: its canonical form when it exists, else its folder's canonical form
    // followed by its name, else the path itself with doubled separators folded. Folders are
    // resolved once per run (RealPaths).
    static QString resolved(const QString& path);

private:
    // A name in a folder, the folder told by its device and inode.
    using Entry = std::tuple<unsigned long long, unsigned long long, QString>;
    std::optional<Entry> entryOf(const QString& path);

    QHash<QString, std::optional<std::pair<unsigned long long, unsigned long long>>> m_folders; // looked up once
    std::map<Entry, QString> m_listedEntries; // -> as listed
    std::map<Entry, QString> m_workedEntries; // -> as listed
    std::map<Entry, QString> m_resultEntries; // -> the document that writes it
    QHash<QString, QString> m_listed; // resolved -> as listed
    QHash<QString, QString> m_worked; // resolved input -> as listed, documents taken so far
    QHash<QString, QString> m_results; // resolved result -> the document that writes it
};
