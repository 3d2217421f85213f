#include "CliRun.h"

#include "BatchRun.h"
#include "CliBatchHost.h"
#include "CliOptions.h"
#include "CollectDocuments.h"
#include "CommandLine.h"
#include "ConsoleProgress.h"
#include "ConsoleUserInteraction.h"
#include "DryRun.h"
#include "FileNameCodec.h"
#include "FileScan.h"
#include "InterruptSignals.h"
#include "JobWorkers.h"
#include "MakeDurable.h"
#include "OutputClaims.h"
#include "ProductionComponents.h"
#include "ResultPath.h"
#include "RunJournal.h"
#include "RunReport.h"
#include "RunScope.h"
#include "ShutdownHooks.h"
#include "WordChecks.h"
#include "WorkerRecord.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#ifndef CLERESTINE_VERSION
#define CLERESTINE_VERSION "unknown"
#endif

CliRun::CliRun(QTextStream& out, QTextStream& err, bool errIsTerminal)
    : m_out(out)
    , m_err(err)
    , m_terminal(errIsTerminal)
{
}

int CliRun::run(const QStringList& arguments)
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
        m_err << program << ": " << FileNameCodec::oneLine(commandLine.error()) << '\n'
              << CommandLine::usage() << "Try '" << program << " --help' for more.\n";
        return BadArguments;
    case CommandLine::Outcome::Run:
        break;
    }

    // A worker's request comes on its standard input, where no byte of a name is lost.
    CliRequest workerRequest;
    if (commandLine.request().worker) {
        const QString failure = takeRequest(&workerRequest);
        if (!failure.isEmpty()) {
            m_err << program << ": --worker: " << failure << '\n';
            return BadArguments;
        }
    }
    const CliRequest& request = commandLine.request().worker ? workerRequest : commandLine.request();
    // Every document of the command, in this process, belongs to one run.
    const RunScope run;
    RunJournal journal;
    journal.setDryRun(request.dryRun);
    ConsoleProgress console(m_err, m_terminal && !request.worker);
    console.setDocumentLines(!request.worker);
    ConsoleUserInteraction ui(journal, console, request.force);
    ui.setApplicationTitle(program);
    ui.setInWorker(request.worker);
    const ProductionComponents components(
        ui, std::chrono::seconds(request.timeoutSeconds), !request.worker, request.engine);
    InterruptSignals::install();

    CliOptions options(request);
    if (!request.worker) {
        QStringList places;
        const QStringList documents = CollectDocuments(ui, request.paths, request.pattern, &places);
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const QString& document = documents[i];
            // A folder walk passes over the backups of earlier runs, and says so: a name that only
            // ends like one, with no original beside it, is a document like any other.
            const QString& suffix = request.backupSuffix;
            const bool backupName = !suffix.isEmpty() && document.endsWith(suffix) && !request.paths.contains(document);
            const QString original = backupName ? document.chopped(suffix.size()) : QString();
            if (const auto missing = request.missing.constFind(document); missing != request.missing.cend())
                journal.add(document, RunJournal::Status::Failed, *missing, ReasonCode::NotFound);
            else if (backupName && FileExists(original))
                journal.add(document, RunJournal::Status::Skipped,
                    QStringLiteral("it is the backup of %1, passed over").arg(original), ReasonCode::IsABackup);
            else
                journal.add(document);
            options.place(document, places.value(i));
        }
    }

    // An interrupted run ends after the current document, with its summary and report.
    const auto stopIfInterrupted = [&] {
        const int signal = InterruptSignals::received();
        if (signal == 0)
            return;
        journal.interrupted(QString::fromLatin1(InterruptSignals::name(signal)));
        console.clear();
        if (!request.worker)
            m_err << program << ": interrupted\n";
        // The run would have made its results durable at its end; this is the end now.
        QStringList written = m_written;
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

    if (request.worker) {
        // One document at a time, as the run hands them out, each a batch run of its own; its
        // record asks the run for the next.
        int index = -1;
        QString document, place;
        while (takeDocument(&index, &document, &place)) {
            journal = RunJournal();
            m_at = index;
            m_handedBack = false;
            m_problemsHandedBack = 0;
            journal.add(document);
            options.place(document, place);
            CliBatchHost host(ui, options, journal, console);
            host.setDurableLater(&m_written);
            host.setAfterEachDocument([&] {
                handBack(journal);
                stopIfInterrupted();
            });
            BatchRun(host).PushButton7_Click();
            journal.finish();
            finishRun(journal, request);
            stopIfInterrupted();
        }
        stopIfInterrupted();
        for (const QString& failure : MakeDurable(m_written))
            console.say(program + QStringLiteral(": ") + failure);
        m_err.flush();
        return AllDone;
    }

    int pending = 0;
    for (int i = 0; i < journal.size(); ++i)
        pending += journal.entry(i).status == RunJournal::Status::Pending ? 1 : 0;
    if (request.dryRun) {
        DryRun(ui, options, journal, m_out).run(stopIfInterrupted);
    } else if (request.jobs > 1 && pending > 1) {
        runShared(ui, options, journal, console);
        stopIfInterrupted();
    } else {
        CliBatchHost host(ui, options, journal, console);
        host.setAfterEachDocument(stopIfInterrupted);
        // With documents found but all skipped there is nothing to hand over; with none found,
        // the run itself says so.
        if (host.EntryCount() > 0 || journal.size() == 0)
            BatchRun(host).PushButton7_Click();
    }
    journal.finish();
    console.clear();
    const bool reported = finishRun(journal, request);
    return journal.exitStatus() == 0 && reported ? AllDone : SomeNotDone;
}

bool CliRun::finishRun(const RunJournal& journal, const CliRequest& request)
{
    if (request.worker) {
        handBack(journal);
        const QStringList& problems = journal.problems();
        for (; m_problemsHandedBack < problems.size(); ++m_problemsHandedBack)
            writeRecord(WorkerRecord::problemLine(problems[m_problemsHandedBack]));
        m_err.flush();
        return true;
    }
    bool reported = true;
    if (!request.reportFile.isEmpty()) {
        const QString failure = RunReport(request.reportFile).write(journal);
        if (!failure.isEmpty()) {
            m_err << ConsoleProgress::programName() << ": " << FileNameCodec::oneLine(failure) << '\n';
            reported = false;
        }
    }
    m_err.flush();
    m_out << journal.summary(request.pattern);
    m_out.flush();
    return reported;
}

bool CliRun::takeLine(QByteArray* line)
{
    for (;;) {
        if (const qsizetype end = m_input.indexOf('\n'); end >= 0) {
            *line = m_input.left(end);
            m_input.remove(0, end + 1);
            return true;
        }
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0)
            m_input.append(buffer, n);
        else if (n < 0 && errno == EINTR && InterruptSignals::received() == 0)
            continue;
        else
            return false; // the run has no more, or the worker is to stop
    }
}

QString CliRun::takeRequest(CliRequest* request)
{
    if (::fcntl(WorkerRecord::kDescriptor, F_GETFD) < 0)
        return QStringLiteral("descriptor %1, for its records, is not open").arg(WorkerRecord::kDescriptor);
    // Nothing the worker starts (LibreOffice) may hold it: the run reads it to its end.
    ::fcntl(WorkerRecord::kDescriptor, F_SETFD, FD_CLOEXEC);
    QByteArray line;
    if (!takeLine(&line) || !WorkerRecord::readRequest(line, request))
        return QStringLiteral("no request that can be read on standard input");
    return {};
}

bool CliRun::takeDocument(int* index, QString* document, QString* place)
{
    QByteArray line;
    while (InterruptSignals::received() == 0 && takeLine(&line)) {
        if (WorkerRecord::readDocument(line, index, document, place))
            return true;
        writeRecord(
            WorkerRecord::problemLine(QStringLiteral("a worker process was handed a document it cannot read: \"%1\"")
                                          .arg(FileNameCodec::decode(line.left(120)))));
    }
    return false;
}

void CliRun::handBack(const RunJournal& journal)
{
    if (m_handedBack || journal.size() == 0 || journal.entry(0).status == RunJournal::Status::Pending)
        return;
    m_handedBack = true;
    writeRecord(WorkerRecord::entryLine(m_at, journal.entry(0)));
}

void CliRun::writeRecord(const QByteArray& line)
{
    // Straight to the descriptor: the run reading it settles each document as its line arrives.
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n
            = ::write(WorkerRecord::kDescriptor, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

void CliRun::runShared(UserInteraction& ui, const CliOptions& options, RunJournal& journal, ConsoleProgress& console)
{
    const CliRequest& request = options.request();
    // Asked once for the whole run, as one batch run asks it; the workers do not ask again.
    if (WarnIfWordOpen(ui))
        return;

    // Clashes are decided here, in list order over the whole list, exactly as one run decides them.
    QStringList listed;
    for (int i = 0; i < journal.size(); ++i)
        if (journal.entry(i).status == RunJournal::Status::Pending)
            listed << journal.entry(i).input;
    const int count = static_cast<int>(listed.size());
    OutputClaims claims(listed);
    std::vector<int> taken;
    // Lines on the console name a document by its place in the list, whatever order they end in.
    std::vector<int> positions(static_cast<size_t>(journal.size()), 0);
    int finished = 0;
    int position = 0;
    console.setActive(true);
    for (int i = 0; i < journal.size(); ++i) {
        const QString path = journal.entry(i).input;
        if (journal.entry(i).status != RunJournal::Status::Pending)
            continue;
        positions[static_cast<size_t>(i)] = ++position;
        const QString clash = claims.claim(path, ResultPath::of(options, path));
        if (clash.isEmpty()) {
            taken.push_back(i);
            continue;
        }
        journal.enter(i);
        ui.message(QStringLiteral("%1 was skipped: %2.").arg(path, clash));
        DocumentOutcome outcome;
        outcome.input = path;
        outcome.status = DocumentOutcome::Status::Skipped;
        outcome.reason = clash;
        outcome.reasonCode = ReasonCode::Clash;
        journal.record(outcome);
        journal.setTime(0);
        journal.leave();
        ++finished; // shown in its place by the workers' run
    }

    // Each worker has a LibreOffice of its own: more of them than cores would only take turns
    // on the cores, each holding its memory.
    const int cores = std::max(1, QThread::idealThreadCount());
    int workers = request.jobs;
    if (workers > cores) {
        ui.message(QStringLiteral("--jobs %1 is more than this machine's %2 cores: %2 documents are worked on at once.")
                       .arg(request.jobs)
                       .arg(cores),
            UserInteraction::Buttons::Ok, UserInteraction::Icon::Information);
        workers = cores;
    }
    QStringList places;
    for (int i = 0; i < journal.size(); ++i)
        places << options.placeOf(journal.entry(i).input);
    JobWorkers(journal, console, QCoreApplication::applicationFilePath(), WorkerRecord::requestLine(request))
        .run(workers, taken, places, positions, finished, count);
    journal.loopOver();
    console.setActive(false);
    // The run's closing words, said once for all its workers.
    if (InterruptSignals::received() == 0)
        ui.message(QStringLiteral("Done."));
}
