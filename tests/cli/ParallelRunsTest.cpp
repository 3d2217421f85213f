#include "CliProcess.h"
#include "RealCorpus.h"
#include "RunHold.h"

#include <QStandardPaths>

#include <csignal>

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

namespace {
// Another Clerestine's private LibreOffice is nobody's word processor: a run that starts while
// another works on legacy documents with its LibreOffice does not name that one as running.
// Both pass --force, so a word processor the user (or a test beside this one) runs changes
// nothing; the first is held at its second document, its LibreOffice running, until the
// second has finished.
TEST(CliFolderRun, TwoRunsOnLegacyDocumentsAtOnceDoNotRefuseEachOther)
{
#ifdef CLERESTINE_HAVE_OFFICE
    CLERESTINE_REQUIRE_CORPUS();
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    for (const char* folder : { "a", "b" })
        for (const char* name : { "1.doc", "2.doc", "3.doc" })
            tree.place(QStringLiteral("poi/HeaderFooterUnicode.doc"), QStringLiteral("%1/%2").arg(folder, name));
    BackgroundRun first, second;
    RunHold hold(2);
    first.start({ "--headers", "--force", "--engine", "libreoffice", "--jobs", "1", "--in-place", tree.path("a") },
        hold.environment());
    ASSERT_EQ(hold.waitFor(1, first.process).size(), 1) << first.finish().err.toStdString();
    const QList<qint64> firstsOffice = processesMentioning(first.temporary.path()).keys();
    ASSERT_FALSE(firstsOffice.isEmpty()) << "the first run's LibreOffice is not running";

    second.start({ "--headers", "--force", "--engine", "libreoffice", "--jobs", "1", "--in-place", tree.path("b") });
    const CliResult secondResult = second.finish();
    ::kill(static_cast<pid_t>(first.process.processId()), SIGUSR1);
    const CliResult firstResult = first.finish();

    for (const CliResult* result : { &firstResult, &secondResult }) {
        EXPECT_EQ(result->status, 0) << qPrintable(result->err);
        EXPECT_EQ(result->out, QStringLiteral("3 done, 0 failed, 0 skipped\n")) << qPrintable(result->err);
    }
    for (const qint64 pid : firstsOffice)
        EXPECT_FALSE(secondResult.err.contains(QStringLiteral(", process %1)").arg(pid)))
            << "the other run's LibreOffice was taken for the user's:\n"
            << qPrintable(secondResult.err);
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

// A list split by GNU parallel over two command lines at once: every document, native and legacy,
// is done exactly once.
TEST(CliFolderRun, GnuParallelSplitsAListOverTwoRuns)
{
    CLERESTINE_REQUIRE_CORPUS();
#ifdef CLERESTINE_HAVE_OFFICE
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty() || !office::OfficeInstallation::find())
        GTEST_SKIP() << "GNU parallel or LibreOffice is not installed";
    CorpusTree tree;
    QStringList documents;
    const char* sources[] = { "poi/HeaderFooterUnicode.doc", "docx-rs/header_footer.docx", "poi/ThreeColHeadFoot.docx",
        "poi/DiffFirstPageHeadFoot.doc", "node-word-extractor/test15.docx", "poi/HeaderFooterUnicode.docx" };
    int n = 0;
    for (const char* source : sources) {
        const QString name
            = QStringLiteral("in/%1-%2").arg(++n).arg(QString::fromLatin1(source).section(QLatin1Char('/'), -1));
        documents << tree.place(QString::fromLatin1(source), name);
    }
    QProcess run;
    run.setProgram(parallel);
    run.setArguments({ "--will-cite", "--pipe", "-N", "3", "-j", "2", QStringLiteral(CLERESTINE_CLI), "--headers",
        "--force", "--in-place", "--files-from", "-" });
    run.start();
    run.write(documents.join(QLatin1Char('\n')).toUtf8() + '\n');
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(300000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << qPrintable(out) << qPrintable(err);
    EXPECT_EQ(out.count(QStringLiteral("3 done, 0 failed, 0 skipped")), 2) << qPrintable(out);
    for (const QString& document : documents)
        EXPECT_EQ(err.count(QStringLiteral("] done: %1\n").arg(document)), 1)
            << qPrintable(document) << qPrintable(err);
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}
}
