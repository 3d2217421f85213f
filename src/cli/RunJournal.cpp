#include "RunJournal.h"

#include "FileNameCodec.h"

void RunJournal::add(const QString& path, Status status, const QString& reason, ReasonCode code)
{
    Entry entry;
    entry.input = path;
    entry.status = status;
    entry.reason = reason;
    entry.reasonCode = code;
    m_entries.push_back(entry);
}

void RunJournal::enter(int index)
{
    m_started = true;
    m_current = index;
}

void RunJournal::leave()
{
    m_current = -1;
}

void RunJournal::loopOver()
{
    leave();
    m_over = true;
}

void RunJournal::record(const DocumentOutcome& outcome)
{
    if (m_current < 0)
        return;
    Entry& e = m_entries[static_cast<size_t>(m_current)];
    const QString listed = e.input;
    static_cast<DocumentOutcome&>(e) = outcome;
    e.input = listed;
}

void RunJournal::setTime(qint64 milliseconds)
{
    if (m_current >= 0)
        m_entries[static_cast<size_t>(m_current)].milliseconds = milliseconds;
}

void RunJournal::settle(int index, const Entry& worked)
{
    m_started = true;
    Entry& e = m_entries.at(static_cast<size_t>(index));
    const QString listed = e.input;
    e = worked;
    e.input = listed;
}

void RunJournal::interrupted(const QString& signal)
{
    if (m_current >= 0 && m_entries[static_cast<size_t>(m_current)].status == Status::Pending) {
        Entry& e = m_entries[static_cast<size_t>(m_current)];
        e.status = Status::Skipped;
        e.reason = QStringLiteral("the run was interrupted (%1) while on it").arg(signal);
        e.reasonCode = ReasonCode::Interrupted;
    }
    leave();
    for (Entry& e : m_entries) {
        if (e.status != Status::Pending)
            continue;
        e.status = Status::Skipped;
        e.reason = QStringLiteral("the run was interrupted (%1) before it").arg(signal);
        e.reasonCode = ReasonCode::Interrupted;
    }
}

void RunJournal::said(Said kind, const QString& text)
{
    if (m_current >= 0) {
        // A document's own outcome comes from the run; only its notes are taken from what is said.
        if (kind == Said::Note)
            m_entries[static_cast<size_t>(m_current)].notes << text;
        return;
    }
    if (kind == Said::Failure)
        m_problems << text;
    else if (!m_started && !m_over && kind != Said::Note && m_stopReason.isEmpty())
        m_stopReason = text;
}

void RunJournal::finish()
{
    leave();
    for (Entry& e : m_entries) {
        if (e.status != Status::Pending)
            continue;
        e.status = Status::Skipped;
        e.reason = m_stopReason.isEmpty() ? QStringLiteral("the run did not reach it")
                                          : QStringLiteral("not started: ") + m_stopReason;
        e.reasonCode = m_stopReason.isEmpty() ? ReasonCode::NotReached : ReasonCode::NotStarted;
    }
}

int RunJournal::exitStatus() const
{
    if (m_entries.empty() || !m_problems.isEmpty())
        return 1;
    for (const Entry& e : m_entries)
        if (e.status != Status::Done && e.status != Status::WouldDo)
            return 1;
    return 0;
}

QString RunJournal::summary(const QString& pattern) const
{
    int done = 0, failed = 0, skipped = 0, wouldDo = 0, wouldTry = 0;
    QString lines;
    for (const Entry& e : m_entries) {
        if (e.status == Status::Done)
            ++done;
        else if (e.status == Status::WouldDo)
            ++wouldDo;
        else if (e.status == Status::WouldTry)
            ++wouldTry;
        else if (e.status == Status::Failed)
            ++failed;
        else
            ++skipped;
        if (const QLatin1String label = DocumentOutcome::summaryLabel(e.status, m_dryRun); !label.isEmpty())
            lines += QStringLiteral("%1 %2: %3\n")
                         .arg(label, FileNameCodec::escaped(e.input), FileNameCodec::escaped(e.reason));
        for (const QString& note : e.notes)
            lines += QStringLiteral("note:    %1: %2\n")
                         .arg(FileNameCodec::escaped(e.input), FileNameCodec::escaped(note));
    }
    for (const QString& problem : m_problems)
        lines += QStringLiteral("problem: %1\n").arg(FileNameCodec::escaped(problem));
    QString head = QStringLiteral("%1 done, %2 failed, %3 skipped\n").arg(done).arg(failed).arg(skipped);
    if (m_dryRun)
        head = QStringLiteral("Dry run, no document written: %1 would be done, %2%3 would fail, %4 would be skipped\n")
                   .arg(wouldDo)
                   .arg(wouldTry ? QStringLiteral("%1 would be tried, ").arg(wouldTry) : QString())
                   .arg(failed)
                   .arg(skipped);
    if (m_entries.empty())
        head = QStringLiteral("No documents found (in folders, names matching \"%1\")\n")
                   .arg(FileNameCodec::escaped(pattern));
    return head + lines;
}
