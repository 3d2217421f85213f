/*
 * Turns the argument list into a checked CliRequest and one outcome: help, version, run, or a
 * refusal with its message. The constructor first scans for help and version; otherwise parse
 * reads options and paths in order, and check then enforces the rules that span several options,
 * reads the --files-from lists, settles the job count and makes every path absolute. Each failing
 * step goes through refuse, which keeps the message and returns false. The constructor sets
 * Outcome::Run only when both parse and check succeed.
 */
#include "CommandLine.h"

#include "FileNameCodec.h"
#include "FileScan.h"
#include "FilesFrom.h"
#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <unistd.h>

CommandLine::CommandLine(const QStringList& arguments)
{
    // Help and version win wherever they stand before "--", as command-line users expect.
    for (const QString& argument : arguments.mid(1)) {
        // Stopping at "--" lets a document literally named "--help" placed after it be taken as a
        // path.
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            m_outcome = Outcome::Help;
            return;
        }
        if (argument == QLatin1String("--version")) {
            m_outcome = Outcome::Version;
            return;
        }
    }
    // check runs only after parse succeeded, because it reads the fields that parse filled in.
    if (parse(arguments) && check())
        m_outcome = Outcome::Run;
}

// Returns false so that a caller can write "return refuse(...)". The message kept is the last one
// given.
bool CommandLine::refuse(const QString& error)
{
    m_error = error;
    return false;
}

bool CommandLine::parse(const QStringList& arguments)
{
    bool seenExt = false, optionsEnded = false;
    // Index 0 is the program name and is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Anything after "--", anything not starting with "-", and a lone "-" are all taken as
        // paths.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            m_request.paths << argument;
            continue;
        }
        bool taken = false;
        // parseRunOption either takes the argument (and may advance i past a value) or refuses the
        // run; anything it leaves falls through to the options below.
        if (!parseRunOption(arguments, i, taken))
            return false;
        if (taken)
            continue;
        // name is the text before "=", so "--jobs=4" and "--jobs 4" both work. Flags are compared
        // whole, so "--headers=x" matches none of them and is refused as unknown.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        const bool inlineValue = argument.contains(QLatin1Char('='));
        if (argument == QLatin1String("--"))
            optionsEnded = true;
        else if (argument == QLatin1String("--headers"))
            m_request.headers = true;
        else if (argument == QLatin1String("--footers"))
            m_request.footers = true;
        else if (argument == QLatin1String("--first-page-only"))
            m_request.firstPageOnly = true;
        else if (argument == QLatin1String("--in-place"))
            m_request.inPlace = true;
        else if (argument == QLatin1String("--force"))
            m_request.force = true;
        else if (argument == QLatin1String("-0") || argument == QLatin1String("--null"))
            m_nulSeparated = true;
        else if (argument == QLatin1String("--worker")) {
            // A worker takes its whole request on standard input, where no byte of a name is lost.
            if (arguments.size() != 2)
                return refuse(QStringLiteral("--worker takes no other argument"));
            // Reached only when the command line is the program and --worker alone.
            m_request.worker = true;
        } else if (name == QLatin1String("--jobs")) {
            // Without "=", the value is the next argument, and ++i consumes it so it is not read
            // again as a path.
            if (!inlineValue && i + 1 >= arguments.size())
                return refuse(QStringLiteral("--jobs needs a number of documents at once"));
            bool ok = false;
            // toInt fails on "", "4x" or "2.5", leaving ok false; "--jobs=0" parses but is refused
            // as not above 0.
            const int jobs = (inlineValue ? argument.section(QLatin1Char('='), 1) : arguments[++i]).toInt(&ok);
            if (!ok || jobs <= 0)
                return refuse(QStringLiteral("--jobs needs a whole number above 0"));
            // Kept apart from the request: check chooses the default when this stays 0.
            m_jobs = jobs;
        } else if (name == QLatin1String("--timeout")) {
            if (!inlineValue && i + 1 >= arguments.size())
                return refuse(QStringLiteral("--timeout needs a number of seconds"));
            bool ok = false;
            const int seconds = (inlineValue ? argument.section(QLatin1Char('='), 1) : arguments[++i]).toInt(&ok);
            if (!ok || seconds <= 0)
                return refuse(QStringLiteral("--timeout needs a whole number of seconds above 0"));
            m_request.timeoutSeconds = seconds;
        } else if (name == QLatin1String("--files-from")) {
            if (!inlineValue && i + 1 >= arguments.size())
                return refuse(QStringLiteral("--files-from needs a file (\"-\" for standard input)"));
            // May be given more than once; check reads each list in the order given.
            m_filesFrom << (inlineValue ? argument.section(QLatin1Char('='), 1) : arguments[++i]);
        } else if (name == QLatin1String("--out") || name == QLatin1String("--ext")) {
            // One flag per name, chosen by reference, so a second --out or a second --ext is
            // refused by the same code.
            bool& seen = name == QLatin1String("--out") ? m_outGiven : seenExt;
            if (seen)
                return refuse(QStringLiteral("%1 is given more than once").arg(name));
            seen = true;
            if (!inlineValue && i + 1 >= arguments.size())
                return refuse(QStringLiteral("%1 needs a value").arg(name));
            const QString value = inlineValue ? argument.section(QLatin1Char('='), 1) : arguments[++i];
            // The folder is checked in check, after all options are known.
            if (name == QLatin1String("--out"))
                m_request.outputFolder = value; // checked below
            else if (value.isEmpty() || value.contains(QLatin1Char('/')))
                return refuse(QStringLiteral("--ext needs an extension such as docx, without \"/\""));
            else
                m_request.pattern = QStringLiteral("*.") + value;
        } else {
            // Covers unknown names and flags given with "=".
            return refuse(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    return true;
}

bool CommandLine::check()
{
    CliRequest& r = m_request;
    // A worker's real request arrives later on standard input, so none of these rules apply here.
    if (r.worker)
        return true;
    if (!r.headers && !r.footers)
        return refuse(QStringLiteral("choose what to remove: --headers, --footers or both"));
    if (m_outGiven && r.inPlace)
        return refuse(QStringLiteral("--out and --in-place exclude each other: choose one"));
    if (!m_outGiven && !r.inPlace)
        return refuse(QStringLiteral("choose where the results go: --out DIR or --in-place"));
    // Paths at index given or above came from --files-from. For example, with two paths on the
    // command line and a list of three, indexes 2 to 4 are from the list.
    const qsizetype given = r.paths.size();
    for (const QString& list : m_filesFrom) {
        QString error;
        const auto listed = ReadFilesFrom(list, m_nulSeparated, &error);
        if (!listed)
            return refuse(error);
        r.paths << *listed;
    }
    // One document at a time per core unless told otherwise.
    r.jobs = m_jobs > 0 ? m_jobs : std::max(1, QThread::idealThreadCount());
    if (r.paths.isEmpty())
        return refuse(m_filesFrom.isEmpty() ? QStringLiteral("name at least one document or folder")
                                            : QStringLiteral("the --files-from lists name no document or folder"));
    if (m_outGiven) {
        // The folder must exist and allow both writing and searching (W_OK | X_OK) before it is
        // canonicalized, so that results can be created inside it.
        if (!IsFolder(r.outputFolder))
            return refuse(QStringLiteral("--out \"%1\": not an existing folder").arg(r.outputFolder));
        if (::access(FileNameCodec::encode(r.outputFolder).constData(), W_OK | X_OK) != 0)
            return refuse(QStringLiteral("--out \"%1\": this folder cannot be written to").arg(r.outputFolder));
        // Canonical with no trailing "/", as CliRequest expects.
        r.outputFolder = CanonicalPath(r.outputFolder);
    }
    for (qsizetype i = 0; i < r.paths.size(); ++i) {
        QString& path = r.paths[i];
        // An empty path, even one from a list, refuses the whole run.
        if (path.isEmpty())
            return refuse(QStringLiteral("an empty text was given as a document or folder"));
        const QString asGiven = path;
        path = AbsolutePath(path);
        // Anything that is a file or a folder passes. Otherwise the message tells apart a path
        // that exists but is neither from one that does not exist.
        if (FileExists(path) || IsFolder(path))
            continue;
        const QString why = PathExists(path) ? QStringLiteral("neither a document nor a folder")
                                             : QStringLiteral("no such document or folder");
        // A long list from elsewhere may name what went away since: that one fails, the rest run.
        if (i >= given)
            r.missing.insert(path, QStringLiteral("%1 (named by --files-from)").arg(why));
        else
            return refuse(QStringLiteral("\"%1\": %2").arg(asGiven, why));
    }
    // Runs last, after every path is absolute and the output folder is canonical.
    return checkRunOptions();
}

// Also printed after a refusal, under the error line.
QString CommandLine::usage()
{
    // In the form help2man reads, since the manual page is made from --help.
    return QStringLiteral("Usage: clerestine-cli [OPTION]... (--headers | --footers)... --out DIR PATH...\n"
                          "  or:  clerestine-cli [OPTION]... (--headers | --footers)... --in-place PATH...\n"
                          "  or:  clerestine-cli (--help | --version)\n");
}

// The run options' own help and notes are placed between the fixed parts of the text.
QString CommandLine::help()
{
    return usage() + QStringLiteral(R"(
Removes page headers and/or footers from Word documents, as the Clerestine window does.

  --headers          remove the headers
  --footers          remove the footers (at least one of the two is needed)
  --first-page-only  only from the first page (default: from all pages)
  --out DIR          save the results in the folder DIR, under each document's own name
  --in-place         replace each document with its result
  --ext EXT          in folders, take the files matching "*.EXT" (default: "*.do*",
                     that is .doc, .docx, .docm, .dot, .dotx, .dotm)
  --force            go on even when another word processor of yours is running
  --timeout SECONDS  how long LibreOffice may take over one step of an older-format
                     document (open, edit, save) before that document fails (default 180)
  --jobs N           work on N documents at once, each in a worker process with a
                     LibreOffice of its own, which takes the next document when it
                     is done with one (default, and at most: the number of cores;
                     1: one after another). The summary, the report and the lines
                     per document keep the list's order
  --files-from FILE  also take the documents and folders FILE lists, one a line ("-":
                     standard input), e.g. from find or GNU parallel
  -0, --null         the --files-from lists are NUL-separated (find -print0)
)") + runOptionsHelp()
        + QStringLiteral(R"(  -h, --help         show this help and end
  --version          show the version and end

PATH is a document or a folder. Folders are walked with everything beneath them, as
"Add All Word File(s) In Folder" walks them; names beginning with "~" are left out.
With --out (and without --keep-tree), a document whose result would replace another
listed document, or the result of one with the same name earlier in the run, is skipped.

Messages go to standard error, with the document they are about; the summary goes to
standard output. Exit status: 0 when every document was done, 1 when any failed or was
skipped (or none was found), 2 for bad arguments (nothing is touched then).
)") + runOptionsNotes();
}
