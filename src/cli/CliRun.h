#pragma once

#include <QByteArray>
#include <QStringList>

class CliOptions;
class ConsoleProgress;
class QTextStream;
class RunJournal;
class UserInteraction;
struct CliRequest;

// One run of clerestine-cli, from its arguments to its exit status: the arguments checked
// before anything is touched, the documents gathered, then the window's own batch run over
// them with the real "Word.Application". Messages and progress go to err, the summary to out.
// With --jobs above 1 the documents are handed out to worker processes (this program with
// --worker, see JobWorkers), one journal kept here; a worker takes the run's request and then
// one document at a time on standard input, and hands back a record per document
// (WorkerRecord) instead of a summary.
class CliRun {
public:
    static constexpr int AllDone = 0;
    static constexpr int SomeNotDone = 1;
    static constexpr int BadArguments = 2;

    CliRun(QTextStream& out, QTextStream& err, bool errIsTerminal);

    int run(const QStringList& arguments);

private:
    // Writes the report (when asked) and the summary; false when the report could not be written.
    bool finishRun(const RunJournal& journal, const CliRequest& request);

    // The worker's side: its request, then its documents one at a time, from standard input.
    QString takeRequest(CliRequest* request); // empty, or why there is no request
    bool takeDocument(int* index, QString* document, QString* place); // false: no more
    bool takeLine(QByteArray* line);
    // Writes the record of the document at hand once it is finished.
    void handBack(const RunJournal& journal);
    static void writeRecord(const QByteArray& line);

    // The run's side with several workers: clashes decided over the whole list, the rest handed out.
    void runShared(UserInteraction& ui, const CliOptions& options, RunJournal& journal, ConsoleProgress& console);

    QTextStream& m_out;
    QTextStream& m_err;
    bool m_terminal;
    // In a worker: what is read of standard input and not yet taken, and the document at hand.
    QByteArray m_input;
    int m_at = -1; // the run's index of it
    bool m_handedBack = false;
    qsizetype m_problemsHandedBack = 0;
    QStringList m_written; // results of the worker's documents, made durable at its end
};
