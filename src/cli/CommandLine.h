#pragma once

#include "CliRequest.h"

#include <QString>
#include <QStringList>

// Reads clerestine-cli's arguments (program name first) and checks them against the file
// system, touching nothing. Any fault makes the whole command line BadArguments.
class CommandLine {
public:
    enum class Outcome { Run, Help, Version, BadArguments };

    explicit CommandLine(const QStringList& arguments);

    Outcome outcome() const { return m_outcome; }
    const CliRequest& request() const { return m_request; }
    QString error() const { return m_error; } // one line, names the argument at fault

    static QString usage();
    static QString help();

private:
    bool parse(const QStringList& arguments);
    bool check();
    bool refuse(const QString& error);
    // The options about reports, placement, backups and dry runs (their own file): whether
    // arguments[i] is one of them (i then past its value); false with an error set if it is faulty.
    bool parseRunOption(const QStringList& arguments, qsizetype& i, bool& taken);
    bool checkRunOptions();
    static QString runOptionsHelp(); // their lines in the option list
    static QString runOptionsNotes(); // their sections, with examples, after the general text

    Outcome m_outcome = Outcome::BadArguments;
    CliRequest m_request;
    bool m_outGiven = false;
    QStringList m_filesFrom; // lists of paths, "-" for standard input
    bool m_nulSeparated = false;
    int m_jobs = 0; // 0: not given
    QString m_error;
};
