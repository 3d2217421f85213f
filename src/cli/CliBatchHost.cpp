#include "CliBatchHost.h"

#include "ConsoleProgress.h"
#include "Failure.h"
#include "InterruptSignals.h"
#include "RunJournal.h"

#include <QCoreApplication>

CliBatchHost::CliBatchHost(
    UserInteraction& ui, const OptionsView& options, RunJournal& journal, ConsoleProgress& console)
    : m_ui(ui)
    , m_options(options)
    , m_journal(journal)
    , m_console(console)
{
    for (int i = 0; i < journal.size(); ++i)
        if (journal.entry(i).status == RunJournal::Status::Pending)
            m_listed.push_back(i);
}

UserInteraction& CliBatchHost::ui()
{
    return m_ui;
}
const OptionsView& CliBatchHost::options()
{
    return m_options;
}
int CliBatchHost::EntryCount()
{
    return static_cast<int>(m_listed.size());
}

QString CliBatchHost::EntryPath(int position)
{
    if (position < 1 || position > EntryCount())
        throw Failure(QStringLiteral("Index out of bounds"), Failure::IndexOutOfBounds);
    m_position = position;
    m_journal.enter(m_listed[static_cast<size_t>(position - 1)]);
    m_console.setActive(true);
    return m_journal.currentPath();
}

void CliBatchHost::setProgressValue(int percent)
{
    m_console.setValue(percent);
}
void CliBatchHost::setProgressText(const QString& text)
{
    m_console.setText(text);
}

void CliBatchHost::setBusyPointer(bool busy)
{
    // The run sets the pointer back only once, after its last document.
    if (!busy) {
        m_journal.loopOver();
        m_console.setActive(false);
    }
}

void CliBatchHost::letEventsRun()
{
    QCoreApplication::processEvents();
}

void CliBatchHost::documentFinished(const DocumentOutcome& outcome)
{
    m_journal.record(outcome);
    static const QString words[] = { QStringLiteral("done"), QStringLiteral("failed"), QStringLiteral("skipped") };
    m_console.documentFinished(m_position, EntryCount(), words[static_cast<int>(outcome.status)], outcome.input);
    m_journal.leave();
    m_position = 0;
}

bool CliBatchHost::stopRequested()
{
    const int signal = InterruptSignals::received();
    if (signal != 0)
        m_journal.interrupted(QString::fromLatin1(InterruptSignals::name(signal)));
    return signal != 0;
}
