#pragma once

#include <functional>

class CliOptions;
class ConsoleProgress;
class QTextStream;
class RunJournal;
class UserInteraction;

// --dry-run: goes over the journal's documents as the batch run would, in its order and with
// its checks (a word processor running, same-name and link clashes, existing backups, documents
// that cannot be written), and tells on `out` what each run would remove and whether it would
// be done, skipped or refused. Writes, locks and makes nothing.
class DryRun {
public:
    DryRun(UserInteraction& ui, const CliOptions& options, RunJournal& journal, QTextStream& out);

    // `afterEach` is called after each document's record is made.
    void run(const std::function<void()>& afterEach);

private:
    UserInteraction& m_ui;
    const CliOptions& m_options;
    RunJournal& m_journal;
    QTextStream& m_out;
};
