/*
 * Adapts the main window to the batch run's host interface. Through it the run reads the options,
 * the list entries and the seam, and writes back progress, the pointer and each document's
 * outcome. EntryPath remembers the position last asked for, and documentFinished marks that entry.
 * The run must therefore ask for a document's path before reporting it finished.
 */
#include "Form1BatchHost.h"

#include "FileListModel.h"
#include "Form1.h"
#include "OptionsPanel.h"
#include "ProgressBar.h"

#include <QCoreApplication>

Form1BatchHost::Form1BatchHost(Form1& form)
    : m_form(form)
{
}

UserInteraction& Form1BatchHost::ui()
{
    return m_form.ui();
}
const OptionsView& Form1BatchHost::options()
{
    return *m_form.options();
}
int Form1BatchHost::EntryCount()
{
    return m_form.fileList()->EntryCount();
}
QString Form1BatchHost::EntryPath(int position)
{
    const QString path = m_form.fileList()->EntryPath(position);
    // Positions count from 1, as the range test in documentFinished requires.
    m_lastAsked = position;
    return path;
}
void Form1BatchHost::setProgressValue(int percent)
{
    m_form.ProgressBar1->setValue(percent);
}
void Form1BatchHost::setProgressText(const QString& text)
{
    m_form.ProgressBar1->setText(text);
}

void Form1BatchHost::setBusyPointer(bool busy)
{
    m_form.pointer().set(busy ? WindowPointer::Hourglass : WindowPointer::Default);
}

void Form1BatchHost::letEventsRun()
{
    // Lets clicks and repaints through while the run works, which is how the list can change under
    // it.
    QCoreApplication::processEvents();
}

void Form1BatchHost::documentFinished(const DocumentOutcome& outcome)
{
    // Example: the run asked for entry 3, then the user removed entry 1. Entry 3 now holds another
    // path, so no mark is set.
    FileListModel& list = *m_form.fileList();
    // The user may have changed the list meanwhile: an entry that no longer holds the
    // document is not marked with its outcome.
    if (m_lastAsked < 1 || m_lastAsked > list.EntryCount() || list.EntryPath(m_lastAsked) != outcome.input)
        return;
    EntryMark mark;
    switch (outcome.status) {
    case DocumentOutcome::Status::Done:
        mark.kind = EntryMark::Kind::Done;
        // A finished document with no output path is marked done, without a note.
        if (!outcome.output.isEmpty())
            mark.note = QStringLiteral("saved as ") + outcome.output;
        break;
    case DocumentOutcome::Status::Failed:
        mark.kind = EntryMark::Kind::Failed;
        mark.note = outcome.reason;
        break;
    case DocumentOutcome::Status::Skipped:
        mark.kind = EntryMark::Kind::Skipped;
        mark.note = outcome.reason;
        break;
    case DocumentOutcome::Status::Pending:
    case DocumentOutcome::Status::WouldDo:
    case DocumentOutcome::Status::WouldTry:
        return; // the window's run settles each document, and never as a dry run
    }
    list.setMark(m_lastAsked, mark);
}
