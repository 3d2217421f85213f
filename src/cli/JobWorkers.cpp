#include "JobWorkers.h"

#include "ConsoleProgress.h"
#include "FileNameCodec.h"
#include "InterruptSignals.h"
#include "RunJournal.h"
#include "WorkerRecord.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <utility>

struct JobWorkers::Worker {
    QProcess process;
    int records = -1; // read end of its record descriptor
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray pending; // record bytes short of a whole line
    QByteArray messages;
    // Journal indexes of the documents handed to it, in order: the first is the one it works on.
    std::deque<int> held;
    bool closed = false; // it was told there are no more

    ~Worker()
    {
        notifier.reset();
        if (records >= 0)
            ::close(records);
    }
};

JobWorkers::JobWorkers(RunJournal& journal, ConsoleProgress& console, QString program, QByteArray request)
    : m_journal(journal)
    , m_console(console)
    , m_program(std::move(program))
    , m_request(std::move(request))
{
}

JobWorkers::~JobWorkers()
{
    // A worker's end is no news once the run is over.
    for (const auto& worker : m_workers)
        QObject::disconnect(&worker->process, nullptr, nullptr, nullptr);
}

void JobWorkers::run(int workers, const std::vector<int>& documents, const QStringList& places,
    const std::vector<int>& positions, int finished, int count)
{
    m_listed.assign(static_cast<size_t>(count), -1);
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i] > 0 && positions[i] <= count)
            m_listed[static_cast<size_t>(positions[i] - 1)] = static_cast<int>(i);
    showInListOrder();
    m_finished = finished;
    m_count = count;
    m_documents = documents;
    m_next = 0;
    m_places = places;
    // Each worker that dies costs a document, so replacements are bounded by the documents.
    m_startLimit = workers + static_cast<int>(documents.size());

    QEventLoop loop;
    m_loop = &loop;
    // The list's first documents go one to each worker, the next ones as the second each holds.
    for (int i = 0; i < std::min(workers, static_cast<int>(documents.size())); ++i)
        start(1);
    for (const auto& worker : m_workers)
        if (worker->process.state() == QProcess::Running)
            handOut(*worker);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [this] {
        if (const int signal = InterruptSignals::received(); signal != 0 && !m_stopping)
            passOn(signal);
    });
    poll.start(50);
    if (m_running > 0)
        loop.exec();
    m_loop = nullptr;
    if (m_stopping)
        return;
    while (anyLeft()) {
        const int index = takeNext();
        fail(index, QStringLiteral("no worker process was left to take it (the last one %1)").arg(m_lastEnd));
    }
}

void JobWorkers::start(size_t upTo)
{
    if (m_stopping || !anyLeft() || m_starts >= m_startLimit)
        return;
    ++m_starts;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        m_lastEnd = QStringLiteral("could not be started: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    auto owned = std::make_unique<Worker>();
    Worker& worker = *owned;
    m_workers.push_back(std::move(owned));
    worker.records = ends[0];
    const int writeEnd = ends[1];
    worker.process.setProgram(m_program);
    worker.process.setArguments({ QStringLiteral("--worker") });
    // Anything it prints is a message; its records come apart, on their own descriptor.
    worker.process.setProcessChannelMode(QProcess::MergedChannels);
    worker.process.setChildProcessModifier([writeEnd] {
        // Its own group: a Ctrl-C reaches only this process, which passes it on once.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // dup2 leaves the copy open across exec; on the same number only fcntl does.
        if (writeEnd == WorkerRecord::kDescriptor)
            ::fcntl(writeEnd, F_SETFD, 0);
        else
            ::dup2(writeEnd, WorkerRecord::kDescriptor);
    });
    QObject::connect(
        &worker.process, &QProcess::readyReadStandardOutput, [this, &worker] { relayMessages(worker, false); });
    QObject::connect(&worker.process, &QProcess::finished, [this, &worker] { ended(worker); });
    worker.process.start();
    ::close(writeEnd); // the worker holds its own copy: the end of its records is the end of it
    if (!worker.process.waitForStarted()) {
        m_lastEnd = QStringLiteral("could not be started: ") + worker.process.errorString();
        if (m_running == 0 && m_loop)
            m_loop->quit();
        return;
    }
    ++m_running;
    worker.notifier = std::make_unique<QSocketNotifier>(worker.records, QSocketNotifier::Read);
    QObject::connect(worker.notifier.get(), &QSocketNotifier::activated, [this, &worker] { takeRecords(worker); });
    worker.process.write(m_request);
    handOut(worker, upTo);
}

int JobWorkers::takeNext()
{
    if (m_returned.empty())
        return m_documents[m_next++];
    const int index = m_returned.front();
    m_returned.pop_front();
    return index;
}

void JobWorkers::handOut(Worker& worker, size_t upTo)
{
    if (worker.closed)
        return;
    while (worker.held.size() < upTo && !m_stopping && anyLeft()) {
        const int index = takeNext();
        worker.held.push_back(index);
        worker.process.write(WorkerRecord::documentLine(index, m_journal.entry(index).input, m_places.value(index)));
    }
    if (m_stopping || !anyLeft()) {
        worker.closed = true;
        worker.process.closeWriteChannel(); // its run ends with the documents it holds
    }
}

void JobWorkers::takeRecords(Worker& worker)
{
    while (worker.records >= 0 && worker.notifier && worker.notifier->isEnabled()) {
        char buffer[16384];
        const ssize_t n = ::read(worker.records, buffer, sizeof buffer);
        if (n > 0) {
            worker.pending.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            worker.notifier->setEnabled(false); // every record it will write is in
        break;
    }
    for (qsizetype end; (end = worker.pending.indexOf('\n')) >= 0;) {
        const QByteArray line = worker.pending.left(end);
        worker.pending.remove(0, end + 1);
        take(worker, line);
    }
}

void JobWorkers::take(Worker& worker, const QByteArray& line)
{
    int at = -1;
    RunJournal::Entry entry;
    QString problem;
    const bool readable = WorkerRecord::read(line, &at, &entry, &problem);
    if (readable && at < 0) {
        m_journal.said(RunJournal::Said::Failure, problem);
        return;
    }
    const int current = worker.held.empty() ? -1 : worker.held.front();
    if (readable && at == current && entry.status != RunJournal::Status::Pending) {
        worker.held.pop_front();
        m_journal.settle(at, entry);
        settle(at);
        handOut(worker);
        return;
    }
    const QString what = readable
        ? QStringLiteral("a record about a document it was not given (%1)").arg(at)
        : QStringLiteral("a record that cannot be read: \"%1\"").arg(FileNameCodec::decode(line.left(120)));
    if (current < 0) {
        m_journal.said(RunJournal::Said::Failure, QStringLiteral("a worker process handed back ") + what);
        return;
    }
    // The record of the document at hand is lost: what became of it cannot be told.
    worker.held.pop_front();
    fail(current, QStringLiteral("the worker process working on it handed back ") + what);
    handOut(worker);
}

void JobWorkers::ended(Worker& worker)
{
    takeRecords(worker); // what it wrote before it ended
    relayMessages(worker, true);
    --m_running;
    const QString how = worker.process.exitStatus() == QProcess::CrashExit
        ? QStringLiteral("ended unexpectedly")
        : QStringLiteral("ended with status %1 without a word about it").arg(worker.process.exitCode());
    const bool leftWork = !worker.held.empty() || (anyLeft() && !m_stopping);
    if (leftWork)
        m_lastEnd = how;
    // A worker stopped by an interrupt before it could answer leaves its documents to the run's
    // own account of the interrupt. Else the one at hand failed with it, and those it had not
    // begun go to the others, before any not yet handed out.
    if (!worker.held.empty() && !m_stopping) {
        const int current = worker.held.front();
        worker.held.pop_front();
        m_returned.insert(m_returned.begin(), worker.held.begin(), worker.held.end());
        worker.held.clear();
        fail(current, QStringLiteral("the worker process working on it ") + how);
    }
    // A new worker takes over the rest, so the others' part does not grow.
    if (leftWork)
        start();
    if (m_running == 0 && m_loop)
        m_loop->quit();
}

void JobWorkers::passOn(int signal)
{
    m_stopping = true;
    for (const auto& worker : m_workers) {
        if (worker->process.state() != QProcess::Running)
            continue;
        ::kill(static_cast<pid_t>(worker->process.processId()), signal);
        worker->process.closeWriteChannel();
    }
}

void JobWorkers::relayMessages(Worker& worker, bool ended)
{
    worker.messages += worker.process.readAllStandardOutput();
    for (qsizetype end; (end = worker.messages.indexOf('\n')) >= 0;) {
        m_console.say(QString::fromUtf8(worker.messages.left(end)));
        worker.messages.remove(0, end + 1);
    }
    if (ended && !worker.messages.isEmpty()) {
        m_console.say(QString::fromUtf8(worker.messages));
        worker.messages.clear();
    }
}

void JobWorkers::fail(int journalIndex, const QString& reason)
{
    RunJournal::Entry entry;
    entry.status = RunJournal::Status::Failed;
    entry.reason = reason;
    entry.reasonCode = ReasonCode::WorkerFailed;
    m_journal.settle(journalIndex, entry);
    settle(journalIndex);
}

void JobWorkers::settle(int journalIndex)
{
    const RunJournal::Entry& entry = m_journal.entry(journalIndex);
    ++m_finished;
    m_console.setValue(m_count > 0 ? m_finished * 100 / m_count : 100);
    m_console.setText(QStringLiteral("Processing: %1 of %2 done, last %3")
                          .arg(m_finished)
                          .arg(m_count)
                          .arg(QFileInfo(entry.input).fileName()));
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
            m_console.documentFinished(
                static_cast<int>(m_shown) + 1, m_count, DocumentOutcome::word(entry.status), entry.input);
        }
        ++m_shown;
    }
}
