#pragma once

#include "DocumentOutcome.h"

#include <QString>
#include <QStringList>

#include <vector>

// The documents of one run and what became of each: the batch run's outcome for every
// document it reached, the notes said while it worked on one, and why the rest were not
// reached. Also gives the summary and the exit status.
class RunJournal {
public:
    enum class Status { Pending, Done, Failed, Skipped };
    enum class Said { Failure, Note, Notice, Declined };
    struct Entry {
        QString path;
        QString output; // where its result was saved, when it was
        Status status = Status::Pending;
        QString reason; // why it failed or was skipped
        QStringList notes;
    };

    void add(const QString& path, const QString& skipReason = {});
    int size() const { return static_cast<int>(m_entries.size()); }
    const Entry& entry(int index) const { return m_entries.at(static_cast<size_t>(index)); }

    void enter(int index); // the batch run is now on this document
    void leave(); // no document is current
    void loopOver(); // no further document follows
    int current() const { return m_current; }
    QString currentPath() const { return m_current < 0 ? QString() : entry(m_current).path; }

    // What the batch run decided about the current document.
    void record(const DocumentOutcome& outcome);
    // What the procedures said, about the current document or, outside one, the run.
    void said(Said kind, const QString& text);

    void interrupted(const QString& signal); // the run stops before its next document
    bool wasInterrupted() const { return !m_interruptedBy.isEmpty(); }
    void finish(); // documents never reached are skipped, for the reason the run stopped
    int exitStatus() const; // 0 when documents were found and all are done, else 1
    QString summary(const QString& pattern) const;

private:
    std::vector<Entry> m_entries;
    int m_current = -1;
    bool m_started = false;
    bool m_over = false;
    QString m_stopReason;
    QString m_interruptedBy; // the signal's name
    QString m_lastWorkedOn;  // the document the run finished last
    QStringList m_problems; // failures reported outside any document
};
