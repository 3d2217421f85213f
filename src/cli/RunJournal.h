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
    using Status = DocumentOutcome::Status;
    enum class Said { Failure, Note, Notice, Declined };
    // A document's outcome (its input is the path as listed), with what the journal adds.
    struct Entry : DocumentOutcome {
        QStringList notes;
        qint64 milliseconds = -1; // time the run spent on it; -1 when it was not worked on
    };

    // A document of the run; one given a status here (skipped or failed, with why) is settled already.
    void add(const QString& path, Status status = Status::Pending, const QString& reason = {},
        ReasonCode code = ReasonCode::None);
    void setDryRun(bool dryRun) { m_dryRun = dryRun; } // the summary then tells what would be
    int size() const { return static_cast<int>(m_entries.size()); }
    const Entry& entry(int index) const { return m_entries.at(static_cast<size_t>(index)); }

    void enter(int index); // the batch run is now on this document
    void leave(); // no document is current
    void loopOver(); // no further document follows
    int current() const { return m_current; }
    bool over() const { return m_over; } // the batch run has gone past its last document
    QString currentPath() const { return m_current < 0 ? QString() : entry(m_current).input; }

    // What the batch run decided about the current document (or, in a dry run, would do with it).
    void record(const DocumentOutcome& outcome);
    void setTime(qint64 milliseconds); // of the current document
    // Takes over what another process's journal holds about document `index` (a worker's record).
    void settle(int index, const Entry& worked);
    // What the procedures said, about the current document or, outside one, the run.
    void said(Said kind, const QString& text);

    void finish(); // documents never reached are skipped, for the reason the run stopped
    // The run ends early on `signal`: documents not finished are skipped for that.
    void interrupted(const QString& signal);
    // 0 when documents were found and all are done (or in a dry run would be for certain), else 1.
    int exitStatus() const;
    QString summary(const QString& pattern) const;
    const QStringList& problems() const { return m_problems; } // failures outside any document

private:
    std::vector<Entry> m_entries;
    int m_current = -1;
    bool m_started = false;
    bool m_over = false;
    bool m_dryRun = false;
    QString m_stopReason;
    QStringList m_problems; // failures reported outside any document
};
