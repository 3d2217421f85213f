/*
 * Runs the program from its command line. Help, version and bad arguments are answered before
 * anything else. Otherwise a journal is filled, from collected paths or, in a worker, from a share
 * read on standard input. The documents are then dry-run, shared out among worker processes, or
 * run in this process. finishRun writes the report and summary, or in a worker hands the remaining
 * entries back as records on standard output. An interrupt ends the run after the current
 * document, with results made durable and the run finished.
 */
#include "CliJob.h"

#include "BatchRun.h"
#include "CliBatchHost.h"
#include "CliOptions.h"
#include "CollectDocuments.h"
#include "CommandLine.h"
#include "ConsoleProgress.h"
#include "ConsoleUserInteraction.h"
#include "DocumentRoute.h"
#include "DryRun.h"
#include "FileNameCodec.h"
#include "FileScan.h"
#include "InterruptSignals.h"
#include "JobWorkers.h"
#include "MakeDurable.h"
#include "OutputClaims.h"
#include "ProductionComponents.h"
#include "RunJournal.h"
#include "RunReport.h"
#include "ShareOut.h"
#include "ShutdownHooks.h"
#include "WordChecks.h"
#include "WorkerRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

#ifndef CLERESTINE_VERSION
// Used when the build does not define the version.
#define CLERESTINE_VERSION "unknown"
#endif

CliJob::CliJob(QTextStream& out, QTextStream& err, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_terminal(errIsTerminal)
{
}

int CliJob::run(const QStringList& arguments)
{
    const QString program = ConsoleProgress::programName();
    const CommandLine commandLine(arguments);
    switch (commandLine.outcome()) {
    case CommandLine::Outcome::Help:
        m_out << CommandLine::help();
        return AllDone;
    case CommandLine::Outcome::Version:
        m_out << program << ' ' << CLERESTINE_VERSION << '\n';
        return AllDone;
    case CommandLine::Outcome::BadArguments:
        // The error goes to standard error on one line, followed by the usage and a pointer to
        // --help.
        m_err << program << ": " << FileNameCodec::oneLine(commandLine.error()) << '\n'
              << CommandLine::usage() << "Try '" << program << " --help' for more.\n";
        return BadArguments;
    case CommandLine::Outcome::Run:
        break;
    }

    const CliRequest& request = commandLine.request();
    RunJournal journal;
    journal.setDryRun(request.dryRun);
    // A worker shows no console display and no per-document lines, whether or not standard error
    // is a terminal.
    ConsoleProgress console(m_err, m_terminal && !commandLine.request().worker);
    console.setDocumentLines(!commandLine.request().worker);
    ConsoleUserInteraction ui(journal, console, request.force);
    ui.setApplicationTitle(program);
    const ProductionComponents components(ui, std::chrono::seconds(request.timeoutSeconds));
    InterruptSignals::install();

    CliOptions options(request);
    if (request.worker) {
        takeShare(journal, options);
    } else {
        QStringList places;
        const QStringList documents = CollectDocuments(ui, request.paths, request.pattern, &places);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const QString& document = documents[i];
            // A folder walk passes over the backups of earlier runs, and says so: a name that only
            // ends like one, with no original beside it, is a document like any other.
            const QString& suffix = request.backupSuffix;
            // Only names found by a folder walk can count as backups, never a path given outright.
            // With suffix ".bak", a walk finding "a.docx.bak" beside "a.docx" skips it, while
            // without "a.docx" it is a document.
            const bool backupName = !suffix.isEmpty() && document.endsWith(suffix) && !request.paths.contains(document);
            const QString original = backupName ? document.chopped(suffix.size()) : QString();
            // A path named on the command line but not found is recorded as failed with its
            // reason.
            if (const auto missing = request.missing.constFind(document); missing != request.missing.cend())
                journal.add(document, RunJournal::Status::Failed, *missing);
            else if (backupName && FileExists(original))
                journal.add(document, RunJournal::Status::Skipped,
                    QStringLiteral("it is the backup of %1, passed over").arg(original));
            else
                journal.add(document);
            // places runs parallel to documents, and value() gives the empty text past its end.
            options.place(document, places.value(i));
        }
    }

    // An interrupted run ends after the current document, with its summary and report.
    const auto stopIfInterrupted = [&] {
        // Zero means no signal has arrived.
        const int signal = InterruptSignals::received();
        if (signal == 0)
            return;
        journal.interrupted(QString::fromLatin1(InterruptSignals::name(signal)));
        console.clear();
        if (!request.worker)
            m_err << program << ": interrupted\n";
        // The run would have made its results durable at its end; this is the end now.
        QStringList written;
        // Every output recorded so far is made durable, since the end of the run will never be
        // reached.
        for (int i = 0; i < journal.size(); ++i)
            if (!journal.entry(i).output.isEmpty())
                written << journal.entry(i).output;
        for (const QString& failure : MakeDurable(written))
            m_err << program << ": " << FileNameCodec::oneLine(failure) << '\n';
        finishRun(journal, request);
        ShutdownHooks::runAll();
        std::fflush(nullptr);
        ::_exit(128 + signal);
    };

    int pending = 0;
    for (int i = 0; i < journal.size(); ++i)
        pending += journal.entry(i).status == RunJournal::Status::Pending ? 1 : 0;
    if (request.dryRun) {
        DryRun(ui, options, journal, m_out).run(stopIfInterrupted);
    } else if (request.jobs > 1 && pending > 1) {
        runShared(ui, options, journal, console);
        // A worker run can only be checked for an interrupt once it is over.
        stopIfInterrupted();
    } else {
        CliBatchHost host(ui, options, journal, console);
        host.setAfterEachDocument([&] {
            // A worker hands back after each document, so the parent settles every entry as soon
            // as it is done.
            if (request.worker)
                handBack(journal);
            stopIfInterrupted();
        });
        // With documents found but all skipped there is nothing to hand over; with none found,
        // the run itself says so.
        if (host.EntryCount() > 0 || journal.size() == 0)
            BatchRun(host).PushButton7_Click();
    }
    journal.finish();
    console.clear();
    const bool reported = finishRun(journal, request);
    // Success needs every entry to end well and the report, if one was asked for, to be written.
    return journal.exitStatus() == 0 && reported ? AllDone : SomeNotDone;
}

bool CliJob::finishRun(const RunJournal& journal, const CliRequest& request)
{
    if (request.worker) {
        // Hands back whatever is still unsent. A worker prints no summary and always reports
        // success here.
        handBack(journal);
        for (const QString& problem : journal.problems())
            writeRecord(WorkerRecord::problemLine(problem));
        m_err.flush();
        return true;
    }
    bool reported = true;
    if (!request.reportFile.isEmpty()) {
        const QString failure = RunReport(request.reportFile).write(journal);
        if (!failure.isEmpty()) {
            m_err << ConsoleProgress::programName() << ": " << FileNameCodec::oneLine(failure) << '\n';
            // A report that cannot be written is named on standard error, and the run then ends
            // with SomeNotDone.
            reported = false;
        }
    }
    m_err.flush();
    m_out << journal.summary(request.pattern);
    m_out.flush();
    return reported;
}

void CliJob::takeShare(RunJournal& journal, CliOptions& options)
{
    QFile in;
    QByteArray list;
    if (in.open(stdin, QIODevice::ReadOnly))
        list = in.readAll();
    // The input is pairs of document and place, each field ended by NUL. "a\0p\0" splits into "a",
    // "p" and "", which is one pair; an unpaired last field is ignored. Unreadable input gives no
    // documents.
    const QList<QByteArray> fields = list.split('\0');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString document = FileNameCodec::decode(fields[i]);
        journal.add(document);
        options.place(document, FileNameCodec::decode(fields[i + 1]));
    }
    // One flag per entry, so each one is sent back at most once.
    m_handedBack.assign(static_cast<size_t>(journal.size()), false);
}

void CliJob::handBack(const RunJournal& journal)
{
    for (int i = 0; i < journal.size(); ++i) {
        // Entries still pending have nothing to report yet.
        if (m_handedBack[static_cast<size_t>(i)] || journal.entry(i).status == RunJournal::Status::Pending)
            continue;
        m_handedBack[static_cast<size_t>(i)] = true;
        writeRecord(WorkerRecord::entryLine(i, journal.entry(i)));
    }
}

void CliJob::writeRecord(const QByteArray& line)
{
    // Straight to the descriptor: the run reading it settles each document as its line arrives.
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done, static_cast<size_t>(line.size() - done));
        // An interrupted write is retried and a short write continues where it stopped. Any other
        // error, or a write of nothing, drops the rest of the line without a word.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

void CliJob::runShared(UserInteraction& ui, const CliOptions& options, RunJournal& journal, ConsoleProgress& console)
{
    const CliRequest& request = options.request();
    // Asked once for the whole run; each worker asks again and sees the others' LibreOffices
    // as Clerestine's own.
    if (WarnIfWordOpen(ui))
        return;

    // Clashes are decided here, in list order over the whole list, exactly as one run decides them.
    QStringList listed;
    for (int i = 0; i < journal.size(); ++i)
        if (journal.entry(i).status == RunJournal::Status::Pending)
            listed << journal.entry(i).path;
    const int count = static_cast<int>(listed.size());
    // The claims are made over the whole pending list, so clashes come out the same as in a single
    // run.
    OutputClaims claims(listed);
    std::vector<int> taken;
    std::vector<qint64> weights;
    // Lines on the console name a document by its place in the list, whatever order they end in.
    std::vector<int> positions(static_cast<size_t>(journal.size()), 0);
    int finished = 0;
    int position = 0;
    console.setActive(true);
    for (int i = 0; i < journal.size(); ++i) {
        const QString path = journal.entry(i).path;
        if (journal.entry(i).status != RunJournal::Status::Pending)
            continue;
        // Positions count from 1 over the pending entries, skipped ones included.
        positions[static_cast<size_t>(i)] = ++position;
        // A clashing document is skipped here with time 0 and never reaches a worker.
        const QString clash = claims.claim(path, BatchRun::resultPath(options, path));
        if (clash.isEmpty()) {
            taken.push_back(i);
            weights.push_back(workWeight(path));
            continue;
        }
        journal.enter(i);
        ui.message(QStringLiteral("%1 was skipped: %2.").arg(path, clash));
        DocumentOutcome outcome;
        outcome.input = path;
        outcome.status = DocumentOutcome::Status::Skipped;
        outcome.reason = clash;
        journal.record(outcome);
        journal.setTime(0);
        journal.leave();
        ++finished; // shown in its place by the workers' run
    }

    // Each worker gets the options that shape its results, so its results match this run's.
    QStringList arguments { QStringLiteral("--worker"), QStringLiteral("--timeout"),
        QString::number(request.timeoutSeconds) };
    const std::pair<bool, const char*> flags[] = { { request.headers, "--headers" }, { request.footers, "--footers" },
        { request.firstPageOnly, "--first-page-only" }, { request.inPlace, "--in-place" }, { request.force, "--force" },
        { request.keepTree, "--keep-tree" }, { request.keepPageNumbers, "--keep-page-numbers" } };
    for (const auto& [on, flag] : flags)
        if (on)
            arguments << QLatin1String(flag);
    if (!request.inPlace)
        arguments << QStringLiteral("--out") << request.outputFolder;
    if (!request.backupSuffix.isEmpty())
        arguments << QStringLiteral("--backup") << request.backupSuffix;

    std::vector<std::vector<int>> shares = ShareOut(weights, request.jobs);
    QStringList places;
    for (int i = 0; i < journal.size(); ++i)
        places << options.placeOf(journal.entry(i).path);
    // ShareOut indexes into taken, and these indices are mapped back to journal entries. With
    // taken {1, 4, 5}, a share {0, 2} becomes {1, 5}.
    for (std::vector<int>& share : shares)
        for (int& item : share)
            item = taken[static_cast<size_t>(item)];
    JobWorkers(journal, console, arguments).run(shares, places, positions, finished, count);
    journal.loopOver();
    console.setActive(false);
}

qint64 CliJob::workWeight(const QString& document)
{
    // A document LibreOffice opens costs a load and a store on top of its bytes.
    const qint64 size = QFileInfo(document).size();
    // For a 100 KiB document, the office route weighs 262144 + 819200 = 1081344, and any other
    // route weighs 16384 + 102400 = 118784.
    return DocumentRoute::of(document).engine == DocumentRoute::Engine::Office ? 256 * 1024 + 8 * size
                                                                               : 16 * 1024 + size;
}
