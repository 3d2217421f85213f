/*
 * Runs the built clerestine-cli over a table of command lines, each with the exit status it must
 * give and a piece of text it must print. A fault must put the program's name, the fragment and a
 * newline first on standard error, then the usage, and leave standard output empty. Answers with
 * status 0 go to standard output, with standard error empty. A snapshot of the working tree taken
 * before the runs must match afterwards, so no command line may write any file.
 */
#include "CliProcess.h"

namespace {
struct Case {
    QStringList arguments;
    int status;
    QString fragment; // in standard error for status 2, in standard output otherwise
};

// Every argument fault ends with status 2, a message naming it and the usage, before any file
// is touched; help and version answer on standard output.
TEST(CliArguments, EachCommandLineGetsItsAnswer)
{
    // The tree is the working folder of every run, so relative arguments such as in, out and
    // note.txt resolve inside it.
    CorpusTree tree;
    // No command line here gets as far as opening a document, so any bytes stand for one.
    tree.makeFolder(QStringLiteral("in"));
    tree.makeFolder(QStringLiteral("out"));
    for (const QString& name : { QStringLiteral("in/a.docx"), QStringLiteral("note.txt") }) {
        QFile file(tree.path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not opened");
    }
    // A list holding only blank lines, which must count as naming nothing.
    QFile empty(tree.path(QStringLiteral("empty.lst")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("\n\n");
    empty.close();
    const auto before = tree.snapshot();

    // Cases that are not about a bad path name the existing folder in, which holds a.docx.
    const QString in = QStringLiteral("in");
    // Both "--out value" and "--out=value" spellings are covered, and each spelling counts towards
    // the repeat check. After "--" an argument is a path even when it looks like --help. An
    // existing path such as /dev/null that is neither file nor folder gets its own message. A
    // missing value at the end of the line is worded differently from a value that is present but
    // bad. -h is answered with status 0 even after an unknown option.
    const Case cases[] = {
        { {}, 2, QStringLiteral("choose what to remove: --headers, --footers or both") },
        { { "--out", "out", in }, 2, QStringLiteral("choose what to remove: --headers, --footers or both") },
        { { "--headers", in }, 2, QStringLiteral("choose where the results go: --out DIR or --in-place") },
        { { "--footers", "--out", "out", "--in-place", in }, 2,
            QStringLiteral("--out and --in-place exclude each other: choose one") },
        { { "--headers", "--out", "out" }, 2, QStringLiteral("name at least one document or folder") },
        { { "--headers", "--out", "note.txt", in }, 2, QStringLiteral("--out \"note.txt\": not an existing folder") },
        { { "--headers", "--out=missing", in }, 2, QStringLiteral("--out \"missing\": not an existing folder") },
        { { "--headers", "--out", "", in }, 2, QStringLiteral("--out \"\": not an existing folder") },
        { { "--headers", "--out", "out", "--out=out", in }, 2, QStringLiteral("--out is given more than once") },
        { { "--headers", "--in-place", "in/missing.docx" }, 2,
            QStringLiteral("\"in/missing.docx\": no such document or folder") },
        { { "--headers", "--in-place", in, "in/missing" }, 2,
            QStringLiteral("\"in/missing\": no such document or folder") },
        { { "--headers", "--in-place", "/dev/null" }, 2,
            QStringLiteral("\"/dev/null\": neither a document nor a folder") },
        { { "--headers", "--in-place", "--bogus", in }, 2, QStringLiteral("unknown option --bogus") },
        { { "-H", "--in-place", in }, 2, QStringLiteral("unknown option -H") },
        { { "--headers", "--in-place", in, "--ext" }, 2, QStringLiteral("--ext needs a value") },
        { { "--headers", "--in-place", "--ext=", in }, 2,
            QStringLiteral("--ext needs an extension such as docx, without \"/\"") },
        { { "--headers", "--in-place", "--ext", "x/docx", in }, 2,
            QStringLiteral("--ext needs an extension such as docx, without \"/\"") },
        { { "--headers", "--in-place", "--", "--help" }, 2, QStringLiteral("\"--help\": no such document or folder") },
        { { "--headers", "--in-place", "--files-from" }, 2,
            QStringLiteral("--files-from needs a file (\"-\" for standard input)") },
        { { "--headers", "--in-place", "--files-from", "nolist" }, 2,
            QStringLiteral("--files-from \"nolist\": No such file or directory") },
        { { "--headers", "--in-place", "--files-from", "empty.lst" }, 2,
            QStringLiteral("the --files-from lists name no document or folder") },
        { { "--headers", "--in-place", "--timeout", "0", in }, 2,
            QStringLiteral("--timeout needs a whole number of seconds above 0") },
        { { "--headers", "--in-place", "--timeout=soon", in }, 2,
            QStringLiteral("--timeout needs a whole number of seconds above 0") },
        { { "--headers", "--in-place", in, "--timeout" }, 2, QStringLiteral("--timeout needs a number of seconds") },
        { { "--headers", "--in-place", "--jobs", "0", in }, 2, QStringLiteral("--jobs needs a whole number above 0") },
        { { "--headers", "--in-place", "--jobs=two", in }, 2, QStringLiteral("--jobs needs a whole number above 0") },
        { { "--headers", "--in-place", in, "--jobs" }, 2,
            QStringLiteral("--jobs needs a number of documents at once") },
        { { "--help" }, 0, QStringLiteral("Usage: clerestine-cli [OPTION]... (--headers | --footers)...") },
        { { "--headers", "--bogus", "-h" }, 0, QStringLiteral("--first-page-only") },
        { { "--version" }, 0, QStringLiteral("clerestine-cli " CLERESTINE_VERSION "\n") },
    };
    for (const Case& c : cases) {
        // The joined command line labels each failure message, since the cases have no names.
        const QString shown = c.arguments.join(QLatin1Char(' '));
        const CliResult result = RunCli(c.arguments, tree.root());
        EXPECT_EQ(result.status, c.status) << qPrintable(shown);
        // For status 2 the fault's message must open standard error, right after the program name,
        // with the usage after it.
        if (c.status == 2) {
            EXPECT_TRUE(result.err.startsWith(QStringLiteral("clerestine-cli: ") + c.fragment + QLatin1Char('\n')))
                << qPrintable(shown) << "\n"
                << qPrintable(result.err);
            EXPECT_TRUE(result.err.contains(QStringLiteral("\nUsage: clerestine-cli "))) << qPrintable(shown);
            EXPECT_TRUE(result.out.isEmpty()) << qPrintable(shown);
        } else {
            EXPECT_TRUE(result.out.contains(c.fragment)) << qPrintable(shown) << "\n" << qPrintable(result.out);
            EXPECT_TRUE(result.err.isEmpty()) << qPrintable(shown);
        }
    }
    // Compares the path and content hash of every file, so a run that created, changed or removed
    // a file fails here.
    EXPECT_EQ(tree.snapshot(), before);
}
}
