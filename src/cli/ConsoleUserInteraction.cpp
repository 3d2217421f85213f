/*
 * Answers the program's user-interaction calls on a console, where nobody can reply. Each message
 * is prefixed with the program name and, when the journal has one, the current document's path; it
 * is printed through ConsoleProgress, so it appears above the progress line, and recorded in the
 * RunJournal. Yes/no questions are answered from the --force setting, text and file prompts return
 * empty, and ending the application flushes and exits at once.
 */
#include "ConsoleUserInteraction.h"

#include "ConsoleProgress.h"
#include "RunJournal.h"
#include "ShutdownHooks.h"

#include <cstdio>
#include <unistd.h>

ConsoleUserInteraction::ConsoleUserInteraction(RunJournal& journal, ConsoleProgress& console, bool forceYes)
    : m_journal(journal)
    , m_console(console)
    , m_forceYes(forceYes)
{
}

UserInteraction::Answer ConsoleUserInteraction::showMessage(
    const QString& text, const QString&, Buttons buttons, Icon icon)
{
    const QString document = m_journal.currentPath();
    const QString prefix = ConsoleProgress::programName() + QStringLiteral(": ")
        + (document.isEmpty() ? QString() : document + QStringLiteral(": "));
    // Box texts break lines for a window; a console line reads better without them.
    const QString flat = text.simplified();

    // A question can't be asked here: --force answers Yes, otherwise No, and the printed line says
    // which and how to change it. Only a No is journalled as declined, since a Yes changes nothing
    // to report.
    if (buttons == Buttons::YesNo) {
        const QString answered = m_forceYes ? QStringLiteral(" -- answered Yes (--force)")
                                            : QStringLiteral(" -- answered No; pass --force to answer Yes");
        m_console.say(prefix + flat + answered);
        if (!m_forceYes)
            m_journal.said(RunJournal::Said::Declined, flat + answered);
        return m_forceYes ? Answer::Yes : Answer::No;
    }
    if (icon == Icon::Information) {
        m_console.say(prefix + QStringLiteral("note: ") + flat);
        m_journal.said(RunJournal::Said::Note, flat);
    } else {
        // What a worker's run says once it is past its document ("Done.") is the whole run's to say.
        if (!(m_inWorker && document.isEmpty() && m_journal.over()))
            m_console.say(prefix + flat);
        m_journal.said(RunJournal::Said::Notice, flat);
    }
    return Answer::Ok;
}

void ConsoleUserInteraction::showErrorReport(const ErrorReportParts& report)
{
    // A report that names its own document is used as is; otherwise the document the journal is on
    // is assumed.
    const QString document = report.document.isEmpty() ? m_journal.currentPath() : report.document;
    const QString description = report.description.simplified();
    m_console.say(ConsoleProgress::programName() + QStringLiteral(": ")
        + (document.isEmpty() ? QString() : document + QStringLiteral(": ")) + description
        + QStringLiteral(" [in %1 at line %2]").arg(report.label, QString::number(report.step)));
    m_journal.said(RunJournal::Said::Failure, description);
}

QString ConsoleUserInteraction::showInput(const QString&, const QString&, const QString&)
{
    return {};
}

QString ConsoleUserInteraction::openFiles(const QString&, const QString&, int)
{
    return {};
}

QString ConsoleUserInteraction::browseFolder(const QString&, const QString&)
{
    return {};
}

bool ConsoleUserInteraction::openInDesktop(const QString&)
{
    return false;
}

// Clears the progress line so the last output is not overwritten, runs the shutdown hooks and
// flushes C streams, then exits with status 1 without running static destructors.
void ConsoleUserInteraction::endApplication()
{
    m_console.clear();
    ShutdownHooks::runAll();
    std::fflush(nullptr);
    ::_exit(1);
}
