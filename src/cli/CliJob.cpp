#include "CliJob.h"

#include "BatchRun.h"
#include "CliBatchHost.h"
#include "CliOptions.h"
#include "CollectDocuments.h"
#include "CommandLine.h"
#include "ConsoleProgress.h"
#include "ConsoleUserInteraction.h"
#include "InterruptSignals.h"
#include "ProductionComponents.h"
#include "RunJournal.h"

#include <QTextStream>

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
    ConsoleProgress console(m_err, m_terminal);
    ConsoleUserInteraction ui(journal, console, request.force);
    ui.setApplicationTitle(program);
    const ProductionComponents components(ui);
    InterruptSignals::install();

    for (const QString& document : CollectDocuments(ui, request.paths, request.pattern))
        journal.add(document);

    const CliOptions options(request);
    CliBatchHost host(ui, options, journal, console);
    // With documents found but all skipped there is nothing to hand over; with none found,
    // the run itself says so.
    if (host.EntryCount() > 0 || journal.size() == 0)
        BatchRun(host).PushButton7_Click();
    journal.finish();
    console.clear();

    m_err.flush();
    m_out << journal.summary(request.pattern);
    m_out.flush();
    if (const int signal = InterruptSignals::received())
        return 128 + signal;
    return journal.exitStatus() == 0 ? AllDone : SomeNotDone;
}
