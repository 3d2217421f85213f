#include "CliProcess.h"
#include "RealCorpus.h"

#include "RunningWordProcessor.h"

#include <QStandardPaths>

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

namespace {
// Another Clerestine's private LibreOffice is nobody's word processor: runs side by side on
// legacy documents go through without --force.
TEST(CliFolderRun, TwoRunsOnLegacyDocumentsAtOnceDoNotRefuseEachOther)
{
#ifdef CLERESTINE_HAVE_OFFICE
    CLERESTINE_REQUIRE_CORPUS();
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    // A word processor the user runs would rightly stop both runs.
    if (const auto running = RunningWordProcessor::find())
        GTEST_SKIP() << qPrintable(running->program()) << " runs on this machine";
    CorpusTree tree;
    for (const char* folder : { "a", "b" })
        for (const char* name : { "1.doc", "2.doc", "3.doc" })
            tree.place(QStringLiteral("poi/HeaderFooterUnicode.doc"), QStringLiteral("%1/%2").arg(folder, name));
    QProcess first, second;
    for (QProcess* p : { &first, &second })
        p->setProgram(QStringLiteral(CLERESTINE_CLI));
    first.setArguments({ "--headers", "--in-place", tree.path("a") });
    second.setArguments({ "--headers", "--in-place", tree.path("b") });
    first.setReadChannel(QProcess::StandardError);
    first.start();
    // The second starts once the first's LibreOffice has done a document and still runs.
    QByteArray firstErr;
    while (!firstErr.contains("[1/3]") && first.waitForReadyRead(120000))
        firstErr += first.readAllStandardError();
    ASSERT_TRUE(firstErr.contains("[1/3]")) << firstErr.constData();
    second.start();
    ASSERT_TRUE(second.waitForFinished(180000));
    ASSERT_TRUE(first.waitForFinished(180000));
    firstErr += first.readAllStandardError();
    EXPECT_EQ(first.exitCode(), 0) << firstErr.constData() << first.readAllStandardOutput().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData()
                                    << second.readAllStandardOutput().constData();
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
    if (const auto running = RunningWordProcessor::find())
        GTEST_SKIP() << qPrintable(running->program()) << " runs on this machine";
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
        "--in-place", "--files-from", "-" });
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

// SIGTERM stops the run after the document at hand: that one is finished, the summary names
// what was not reached, nothing of ours is left in the output folder, the status tells the signal.
TEST(CliFolderRun, ASignalEndsTheRunCleanlyAfterTheDocumentAtHand)
{
    CLERESTINE_REQUIRE_CORPUS();
#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    for (int i = 1; i <= 6; ++i)
        tree.place(QStringLiteral("poi/HeaderFooterUnicode.doc"), QStringLiteral("in/%1.doc").arg(i));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    QProcess run;
    run.setProgram(QStringLiteral(CLERESTINE_CLI));
    // One document at a time, so the one not reached is known (--jobs has a test of its own).
    run.setArguments({ "--headers", "--footers", "--force", "--jobs", "1", "--out", out, tree.path("in") });
    run.setReadChannel(QProcess::StandardError);
    run.start();
    QByteArray err;
    while (!err.contains("[1/6]") && run.waitForReadyRead(120000))
        err += run.readAllStandardError();
    ASSERT_TRUE(err.contains("[1/6]")) << err.constData();
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(120000));
    err += run.readAllStandardError();
    const QString summary = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 128 + 15) << err.constData();
    EXPECT_TRUE(summary.contains(
        QStringLiteral("skipped: %1: the run was interrupted (SIGTERM) before it").arg(tree.path("in/6.doc"))))
        << qPrintable(summary);
    const QStringList results = QDir(out).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(results.isEmpty());
    for (const QString& name : results)
        EXPECT_TRUE(name.endsWith(QStringLiteral(".doc"))) << qPrintable(name); // no temporary left
    EXPECT_EQ(summary.count(QStringLiteral("\nskipped:")), 6 - results.size()) << qPrintable(summary);
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}
}
