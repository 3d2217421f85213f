#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Keeps one run from writing a result over a listed original or over another result of the
// same run, and from working twice on one file reached under two names (a link and its
// target). Paths are compared as the file system resolves them.
class OutputClaims {
public:
    explicit OutputClaims(const QStringList& listed);

    // Why `document` may not be saved to `result`, or empty when it may; a free result is
    // claimed for it. An empty result (none computed) claims nothing.
    QString claim(const QString& document, const QString& result);

    // Where a path leads: its canonical form when it exists, else its folder's canonical form
    // followed by its name, else the path itself with doubled separators folded.
    static QString resolved(const QString& path);

private:
    QHash<QString, QString> m_listed; // resolved -> as listed
    QHash<QString, QString> m_worked; // resolved input -> as listed, documents taken so far
    QHash<QString, QString> m_results; // resolved result -> the document that writes it
};
