#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class ConsoleProgress;
class RunJournal;

// A run's documents shared among worker processes: each is this program again, started with
// the run's options and --worker, taking its share (path and --keep-tree place of each) on
// standard input and handing back a record per document (WorkerRecord), so each has its own
// LibreOffice, locks and time limits and the run keeps one journal in list order. Workers
// run in process groups of their own and are ended with SIGTERM if this process dies; an
// interrupt signal this process receives is passed on to each once, so each stops after its
// current document. What workers say is passed on line by line.
class JobWorkers {
public:
    // workerArguments: the run's options for a worker, without the program name.
    JobWorkers(RunJournal& journal, ConsoleProgress& console, QStringList workerArguments);
    ~JobWorkers();

    // Works shares[k] (journal indexes) in worker k; places: the --keep-tree place of each
    // journal index; positions: its place in the run's list of `count` documents (from 1), of
    // which `finished` are settled already. Each entry is settled as its record arrives and
    // shown on the console under its list position, in list order. Returns once every worker has ended; an entry a
    // worker never handed back has failed, or, once the run is interrupted, stays pending.
    void run(const std::vector<std::vector<int>>& shares, const QStringList& places, const std::vector<int>& positions,
        int finished, int count);

private:
    struct Worker;
    void takeRecords(Worker& worker, bool ended);
    void relayMessages(Worker& worker, bool ended);
    void settle(int journalIndex);
    // Shows the finished documents whose earlier ones in the list are all finished too.
    void showInListOrder();

    RunJournal& m_journal;
    ConsoleProgress& m_console;
    QStringList m_arguments;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::vector<int> m_listed; // journal index of each list position
    size_t m_shown = 0; // list positions shown so far
    int m_finished = 0;
    int m_count = 0;
    bool m_saidDone = false;
};
