/*
 * Serves a batch run from the command line. The constructor fixes the list as the journal's
 * entries still pending at that point. For each document the run calls EntryPath, then
 * prepareDocument, then documentFinished. EntryPath enters the journal entry and starts the clock.
 * prepareDocument makes the result folder or the backup. documentFinished records the outcome,
 * removes a backup that turned out unneeded and leaves the entry. loopOver ends the journal loop
 * and stops the console display.
 */
#include "CliBatchHost.h"

#include "BackupCopy.h"
#include "CliOptions.h"
#include "ConsoleProgress.h"
#include "Failure.h"
#include "FileNameCodec.h"
#include "PathHelpers.h"
#include "RunJournal.h"
#include "TestHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

CliBatchHost::CliBatchHost(
    UserInteraction& ui, const CliOptions& options, RunJournal& journal, ConsoleProgress& console)
    : m_ui(ui)
    , m_options(options)
    , m_journal(journal)
    , m_console(console)
{
    // Entries that change status later stay in the list, because it is built only here.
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
    // Positions run from 1, so with three pending entries 1 to 3 are valid.
    if (position < 1 || position > EntryCount())
        throw Failure(QStringLiteral("Index out of bounds"), Failure::IndexOutOfBounds);
    m_position = position;
    m_clock.start();
    // From here until documentFinished, what the journal records belongs to this entry.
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

// A console has no pointer to change.
void CliBatchHost::setBusyPointer(bool) { }

void CliBatchHost::loopOver()
{
    m_journal.loopOver();
    m_console.setActive(false);
}

void CliBatchHost::letEventsRun()
{
    QCoreApplication::processEvents();
}

QString CliBatchHost::prepareDocument(const QString& document, ReasonCode* code)
{
    TestHooks::holdBeforeDocument(document);
    const CliRequest& request = m_options.request();
    if (request.keepTree && m_options.saveToFolder()) {
        const QString folder = m_options.outputFolderFor(document);
        // code is written only on failure and must then point somewhere.
        if (!MakeFolders(folder)) {
            *code = ReasonCode::CannotMakeFolder;
            return QStringLiteral("the folder %1 for its result could not be made").arg(folder);
        }
    }
    if (!request.backupSuffix.isEmpty() && m_options.saveBesideOriginal()) {
        // For example, "a.docx" with suffix ".bak" is backed up as "a.docx.bak". A backup that
        // cannot be made returns its reason, which skips the document.
        const QString backup = document + request.backupSuffix;
        const QString failure = BackupCopy(document, backup, &m_backupIdentity);
        if (failure.isEmpty())
            m_backup = backup;
        else
            *code = ReasonCode::BackupNotMade;
        return failure;
    }
    return {};
}

void CliBatchHost::documentFinished(const DocumentOutcome& outcome)
{
    m_journal.setTime(m_clock.elapsed());
    // An original that was not replaced needs no backup, and one left would skip it next time;
    // what the name leads to now is removed only if it is still the copy made.
    struct stat now;
    const QByteArray backup = FileNameCodec::encode(m_backup);
    // The removal happens only when no output was written and the name still leads to the same
    // device and inode that BackupCopy made. lstat keeps a link put there meanwhile from being
    // followed.
    if (!m_backup.isEmpty() && outcome.output.isEmpty() && ::lstat(backup.constData(), &now) == 0
        && FileIdentity { now.st_dev, now.st_ino } == m_backupIdentity)
        ::unlink(backup.constData());
    // Cleared for every document, so the next one never inherits this backup.
    m_backup.clear();
    m_journal.record(outcome);
    // The console line still gets the position, which is reset only afterwards.
    m_console.documentFinished(m_position, EntryCount(), DocumentOutcome::word(outcome.status), outcome.input);
    m_journal.leave();
    m_position = 0;
    if (m_afterEach)
        m_afterEach();
}

QStringList CliBatchHost::makeDurable(const QStringList& written)
{
    if (!m_durableLater)
        return BatchHost::makeDurable(written);
    *m_durableLater << written;
    return {};
}
