#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

class ConsoleProgress;
class QEventLoop;
class RunJournal;

// A run's documents worked on by worker processes: each is a program (this one again) started
// with --worker, taking the run's request and then one document at a time on its standard input
// and handing back a record per document on a descriptor of its own (WorkerRecord), so each has
// its own LibreOffice, locks and time limits and the run keeps one journal in list order. A
// worker holds the document it works on and the next one, waiting in its input, so it never idles
// waiting for this process; each record it hands back earns it one more, so the work balances
// itself, and a worker that dies costs only the document it was on: the one waiting goes back to
// be handed out, and a new worker takes over the rest. Workers
// run in process groups of their own and are ended with SIGTERM if this process dies; an
// interrupt signal this process receives is passed on to each once, so each stops after its
// current document, and no further document is handed out. What workers print is passed on
// line by line.
class JobWorkers {
public:
    // request: WorkerRecord::requestLine of the run.
    JobWorkers(RunJournal& journal, ConsoleProgress& console, QString program, QByteArray request);
    ~JobWorkers();

    // Works the documents (journal indexes, in list order) with `workers` worker processes at
    // once; places: the --keep-tree place of each journal index; positions: its place in the
    // run's list of `count` documents (from 1), of which `finished` are settled already. Each
    // entry is settled as its record arrives and shown on the console under its list position,
    // in list order. Returns once every worker has ended; an entry no worker handed back has
    // failed, or, once the run is interrupted, stays pending.
    void run(int workers, const std::vector<int>& documents, const QStringList& places,
        const std::vector<int>& positions, int finished, int count);

private:
    struct Worker;
    // Starts a worker and gives it up to `upTo` documents.
    void start(size_t upTo = kHeld);
    // Gives the worker documents until it holds `upTo` (or there are no more).
    void handOut(Worker& worker, size_t upTo = kHeld);
    static constexpr size_t kHeld = 2;
    void takeRecords(Worker& worker);
    void take(Worker& worker, const QByteArray& line);
    void ended(Worker& worker);
    void relayMessages(Worker& worker, bool ended);
    void fail(int journalIndex, const QString& reason);
    void passOn(int signal);
    void settle(int journalIndex);
    // Shows the finished documents whose earlier ones in the list are all finished too.
    void showInListOrder();

    RunJournal& m_journal;
    ConsoleProgress& m_console;
    QString m_program;
    QByteArray m_request;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::vector<int> m_documents; // journal indexes not yet handed out, from m_next on
    size_t m_next = 0;
    std::deque<int> m_returned; // handed out to a worker that ended before it began them; first
    bool anyLeft() const { return !m_returned.empty() || m_next < m_documents.size(); }
    // The next document to hand out (one returned by a worker that ended first); anyLeft() must hold.
    int takeNext();
    QStringList m_places;
    int m_running = 0;
    QEventLoop* m_loop = nullptr; // runs while any worker does
    int m_starts = 0; // workers started, replacements included
    int m_startLimit = 0;
    QString m_lastEnd; // how the last worker to end unexpectedly ended
    bool m_stopping = false; // interrupted: nothing more is handed out
    std::vector<int> m_listed; // journal index of each list position
    size_t m_shown = 0; // list positions shown so far
    int m_finished = 0;
    int m_count = 0;
};
