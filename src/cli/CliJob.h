#pragma once

#include <QStringList>

#include <vector>

class CliOptions;
class ConsoleProgress;
class QTextStream;
class RunJournal;
class UserInteraction;
struct CliRequest;

// One run of clerestine-cli, from its arguments to its exit status: the arguments checked
// before anything is touched, the documents gathered, then the window's own batch run over
// them with the real "Word.Application". Messages and progress go to err, the summary to out.
// With --jobs above 1 the documents are shared among worker processes (this program with
// --worker), one journal kept here; a worker reads its share on standard input and hands back
// a record per document on out instead of a summary.
class CliJob {
public:
    static constexpr int AllDone = 0;
    static constexpr int SomeNotDone = 1;
    static constexpr int BadArguments = 2;

    CliJob(QTextStream& out, QTextStream& err, bool errIsTerminal);

    int run(const QStringList& arguments);

private:
    // Writes the report (when asked) and the summary; false when the report could not be written.
    bool finishRun(const RunJournal& journal, const CliRequest& request);

    // The worker's side: its documents and their places, as NUL-separated pairs on standard input.
    void takeShare(RunJournal& journal, CliOptions& options);
    // Writes the record of every document finished since the last call.
    void handBack(const RunJournal& journal);
    static void writeRecord(const QByteArray& line);

    // The run's side with several workers: clashes decided over the whole list, the rest shared out.
    void runShared(UserInteraction& ui, const CliOptions& options, RunJournal& journal, ConsoleProgress& console);
    // About how long a document will take, to share the work out evenly.
    static qint64 workWeight(const QString& document);

    QTextStream& m_out;
    QTextStream& m_err;
    bool m_terminal;
    std::vector<bool> m_handedBack; // per journal entry, in a worker
};
