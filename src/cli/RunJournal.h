#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The documents of one run and what became of each. The host says which document the batch
// run is on; the seam says what the procedures reported meanwhile. A document whose passes
// reported no failure is done. Also gives the summary and the exit status.
class RunJournal {
public:
    enum class Status { Pending, Done, Failed, Skipped };
    enum class Said { Failure, Note, Notice, Declined };
    struct Entry {
        QString path;
        Status status = Status::Pending;
        QString reason; // why it failed or was skipped: the first thing reported
        QStringList notes;
    };

    void add(const QString& path, const QString& skipReason = {});
    int size() const { return static_cast<int>(m_entries.size()); }
    const Entry& entry(int index) const { return m_entries.at(static_cast<size_t>(index)); }

    void enter(int index); // the batch run is now on this document; the previous one ends
    int leave(); // the current document ends; its index, or -1 when none was current
    void loopOver(); // no further document follows
    int current() const { return m_current; }
    QString currentPath() const { return m_current < 0 ? QString() : entry(m_current).path; }

    // What the procedures reported, about the current document or, outside one, the run.
    void said(Said kind, const QString& text);

    void finish(); // documents never reached are skipped, for the reason the run stopped
    int exitStatus() const; // 0 when documents were found and all are done, else 1
    QString summary(const QString& pattern) const;

private:
    std::vector<Entry> m_entries;
    int m_current = -1;
    bool m_started = false;
    bool m_over = false;
    QString m_stopReason;
    QStringList m_problems; // failures reported outside any document
};
