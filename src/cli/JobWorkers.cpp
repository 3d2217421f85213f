#include "JobWorkers.h"

#include "FileNameCodec.h"

#include "ConsoleProgress.h"
#include "InterruptSignals.h"
#include "RunJournal.h"
#include "RunReport.h"
#include "WorkerRecord.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

struct JobWorkers::Worker {
    QProcess process;
    std::vector<int> share;
    std::vector<bool> settled;
    QByteArray records;
    QByteArray messages;
};

JobWorkers::JobWorkers(RunJournal& journal, ConsoleProgress& console, QStringList workerArguments)
    : m_journal(journal)
    , m_console(console)
    , m_arguments(std::move(workerArguments))
{
}

JobWorkers::~JobWorkers() = default;

void JobWorkers::run(const std::vector<std::vector<int>>& shares, const QStringList& places,
    const std::vector<int>& positions, int finished, int count)
{
    m_listed.assign(static_cast<size_t>(count), -1);
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] > 0 && positions[i] <= count)
            m_listed[static_cast<size_t>(positions[i] - 1)] = static_cast<int>(i);
    showInListOrder();
    m_finished = finished;
    m_count = count;
    QEventLoop loop;
    int running = 0;
    for (const std::vector<int>& share : shares) {
        auto owned = std::make_unique<Worker>();
        Worker& worker = *owned;
        m_workers.push_back(std::move(owned));
        worker.share = share;
        worker.settled.assign(share.size(), false);
        worker.process.setProgram(QCoreApplication::applicationFilePath());
        worker.process.setArguments(m_arguments);
        // Its own group: a Ctrl-C reaches only this process, which passes it on once.
        worker.process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        QObject::connect(
            &worker.process, &QProcess::readyReadStandardOutput, [this, &worker] { takeRecords(worker, false); });
        QObject::connect(
            &worker.process, &QProcess::readyReadStandardError, [this, &worker] { relayMessages(worker, false); });
        QObject::connect(&worker.process, &QProcess::finished, &loop, [this, &worker, &running, &loop] {
            takeRecords(worker, true);
            relayMessages(worker, true);
            if (--running == 0)
                loop.quit();
        });
        ++running;
        worker.process.start();
        if (!worker.process.waitForStarted()) {
            --running;
            takeRecords(worker, true);
            continue;
        }
        QByteArray list;
        for (int index : share) {
            list += FileNameCodec::encode(m_journal.entry(index).path) + '\0';
            list += FileNameCodec::encode(places.value(index)) + '\0';
        }
        worker.process.write(list);
        worker.process.closeWriteChannel();
    }

    QTimer poll;
    int passedOn = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int signal = InterruptSignals::received();
        if (signal == 0 || passedOn != 0)
            return;
        passedOn = signal;
        for (const auto& worker : m_workers)
            if (worker->process.state() == QProcess::Running)
                ::kill(static_cast<pid_t>(worker->process.processId()), signal);
    });
    poll.start(50);
    if (running > 0)
        loop.exec();
    if (m_saidDone)
        m_console.say(ConsoleProgress::programName() + QStringLiteral(": Done."));
}

void JobWorkers::takeRecords(Worker& worker, bool ended)
{
    worker.records += worker.process.readAllStandardOutput();
    qsizetype end;
    while ((end = worker.records.indexOf('\n')) >= 0) {
        const QByteArray line = worker.records.left(end);
        worker.records.remove(0, end + 1);
        int at = -1;
        RunJournal::Entry entry;
        QString problem;
        if (!WorkerRecord::read(line, &at, &entry, &problem))
            continue;
        if (at < 0) {
            m_journal.said(RunJournal::Said::Failure, problem);
            continue;
        }
        if (at >= static_cast<int>(worker.share.size()) || worker.settled[static_cast<size_t>(at)]
            || entry.status == RunJournal::Status::Pending)
            continue;
        worker.settled[static_cast<size_t>(at)] = true;
        m_journal.settle(worker.share[static_cast<size_t>(at)], entry);
        settle(worker.share[static_cast<size_t>(at)]);
    }
    // A worker stopped by an interrupt before it could answer leaves its documents to the run's
    // own account of the interrupt.
    if (!ended || InterruptSignals::received() != 0)
        return;
    // A worker that ended without a record for a document cannot say what became of it.
    const QString how = worker.process.error() == QProcess::FailedToStart
        ? QStringLiteral("could not be started: ") + worker.process.errorString()
        : worker.process.exitStatus() == QProcess::CrashExit
        ? QStringLiteral("ended unexpectedly")
        : QStringLiteral("ended with status %1 without a word about it").arg(worker.process.exitCode());
    for (size_t i = 0; i < worker.share.size(); ++i) {
        if (worker.settled[i])
            continue;
        worker.settled[i] = true;
        RunJournal::Entry entry;
        entry.status = RunJournal::Status::Failed;
        entry.reason = QStringLiteral("the worker process working on it %1").arg(how);
        m_journal.settle(worker.share[i], entry);
        settle(worker.share[i]);
    }
}

void JobWorkers::relayMessages(Worker& worker, bool ended)
{
    worker.messages += worker.process.readAllStandardError();
    qsizetype end;
    while ((end = worker.messages.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(worker.messages.left(end));
        worker.messages.remove(0, end + 1);
        // Each worker's run ends with it; the run as a whole says it once, at its end.
        if (line == ConsoleProgress::programName() + QStringLiteral(": Done."))
            m_saidDone = true;
        else
            m_console.say(line);
    }
    if (ended && !worker.messages.isEmpty()) {
        m_console.say(QString::fromUtf8(worker.messages));
        worker.messages.clear();
    }
}

void JobWorkers::settle(int journalIndex)
{
    const RunJournal::Entry& entry = m_journal.entry(journalIndex);
    ++m_finished;
    m_console.setValue(m_count > 0 ? m_finished * 100 / m_count : 100);
    m_console.setText(QStringLiteral("Processing: %1 of %2 done, last %3")
                          .arg(m_finished)
                          .arg(m_count)
                          .arg(QFileInfo(entry.path).fileName()));
    showInListOrder();
}

void JobWorkers::showInListOrder()
{
    // A log reads as one document after another does, whatever order they finish in.
    while (m_shown < m_listed.size()) {
        const int index = m_listed[m_shown];
        if (index >= 0) {
            const RunJournal::Entry& entry = m_journal.entry(index);
            if (entry.status == RunJournal::Status::Pending)
                return;
            m_console.documentFinished(static_cast<int>(m_shown) + 1, m_count,
                RunReport::outcomeWord(static_cast<int>(entry.status)), entry.path);
        }
        ++m_shown;
    }
}
