#pragma once

#include <QStringList>

class QTextStream;
class RunJournal;
struct CliRequest;

// One run of clerestine-cli, from its arguments to its exit status: the arguments checked
// before anything is touched, the documents gathered, then the window's own batch run over
// them with the real "Word.Application". Messages and progress go to err, the summary to out.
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

    QTextStream& m_out;
    QTextStream& m_err;
    bool m_terminal;
};
