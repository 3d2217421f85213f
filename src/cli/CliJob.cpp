#include "CliJob.h"

#include "BatchRun.h"
#include "CliBatchHost.h"
#include "CliOptions.h"
#include "CollectDocuments.h"
#include "CommandLine.h"
#include "ConsoleProgress.h"
#include "ConsoleUserInteraction.h"
#include "DryRun.h"
#include "InterruptSignals.h"
#include "MakeDurable.h"
#include "ProductionComponents.h"
#include "RunJournal.h"
#include "RunReport.h"
#include "ShutdownHooks.h"

#include <QTextStream>

#include <cstdio>
#include <optional>
#include <unistd.h>

#ifndef CLERESTINE_VERSION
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
        m_err << program << ": " << commandLine.error() << '\n'
              << CommandLine::usage() << "Try '" << program << " --help' for more.\n";
        return BadArguments;
    case CommandLine::Outcome::Run:
        break;
    }

    const CliRequest& request = commandLine.request();
    RunJournal journal;
    journal.setDryRun(request.dryRun);
    ConsoleProgress console(m_err, m_terminal);
    ConsoleUserInteraction ui(journal, console, request.force);
    ui.setApplicationTitle(program);
    const ProductionComponents components(ui, std::chrono::seconds(request.timeoutSeconds));
    InterruptSignals::install();

    CliOptions options(request);
    QStringList places;
    const QStringList documents = CollectDocuments(ui, request.paths, request.pattern, &places);
    for (qsizetype i = 0; i < documents.size(); ++i) {
        // A folder walk passes over the backups of earlier runs, as it passes over lock files.
        const QString& suffix = request.backupSuffix;
        if (!suffix.isEmpty() && documents[i].endsWith(suffix) && !request.paths.contains(documents[i]))
            continue;
        journal.add(documents[i]);
        options.place(documents[i], places.value(i));
    }

    // An interrupted run ends after the current document, with its summary and report.
    const auto stopIfInterrupted = [&] {
        const int signal = InterruptSignals::received();
        if (signal == 0)
            return;
        journal.interrupted(QString::fromLatin1(InterruptSignals::name(signal)));
        console.clear();
        m_err << program << ": interrupted\n";
        // The run would have made its results durable at its end; this is the end now.
        QStringList written;
        for (int i = 0; i < journal.size(); ++i)
            if (!journal.entry(i).output.isEmpty())
                written << journal.entry(i).output;
        for (const QString& failure : MakeDurable(written))
            m_err << program << ": " << failure << '\n';
        finishRun(journal, request);
        ShutdownHooks::runAll();
        std::fflush(nullptr);
        ::_exit(128 + signal);
    };

    if (request.dryRun) {
        DryRun(ui, options, journal, m_out).run(stopIfInterrupted);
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

bool CliJob::finishRun(const RunJournal& journal, const CliRequest& request)
{
    bool reported = true;
    if (!request.reportFile.isEmpty()) {
        const QString failure = RunReport(request.reportFile).write(journal);
        if (!failure.isEmpty()) {
            m_err << ConsoleProgress::programName() << ": " << failure << '\n';
            reported = false;
        }
    }
    m_err.flush();
    m_out << journal.summary(request.pattern);
    m_out.flush();
    return reported;
}
