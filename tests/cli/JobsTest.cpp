#include "CliProcess.h"
#include "RealCorpus.h"
#include "TestFiles.h"

#include "RunningWordProcessor.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

namespace {
// A mixed list worked on two at a time comes out as one run at a time gives it: each document
// done once, the damaged one failed, the clash decided in list order, the summary and the
// report in list order; the workers and their LibreOffices end with the run and leave nothing.
TEST(CliJobs, TwoAtOnceGiveWhatOneAtATimeGives)
{
    CLERESTINE_REQUIRE_CORPUS();
#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    const std::pair<const char*, const char*> listed[] = {
        { "poi/HeaderFooterUnicode.doc", "in/1.doc" },
        { "docx-rs/header_footer.docx", "in/same.docx" },
        { "Aspose.Words-for-.NET/Corrupted document.docx", "in/broken.docx" },
        { "poi/DiffFirstPageHeadFoot.doc", "in/4.doc" },
        { "poi/ThreeColHeadFoot.docx", "in/more/same.docx" }, // its result would replace in/same.docx's
        { "node-word-extractor/test15.docx", "in/6.docx" },
        { "poi/HeaderFooterUnicode.doc", "in/7.doc" },
    };
    QStringList documents;
    for (const auto& [source, as] : listed)
        documents << tree.place(QString::fromLatin1(source), QString::fromLatin1(as));

    QString summaries[2];
    std::vector<QJsonObject> reports[2];
    for (int jobs : { 1, 2 }) {
        const QString out = tree.makeFolder(QStringLiteral("out%1").arg(jobs));
        const QString report = tree.path(QStringLiteral("run%1.jsonl").arg(jobs));
        BackgroundRun run;
        // --force: a LibreOffice of the user's, or of a test beside this one, is not what is tested.
        run.start(QStringList { "--headers", "--footers", "--force", "--jobs", QString::number(jobs), "--out", out,
                      "--report", report }
            + documents);
        const CliResult result = run.finish();
        EXPECT_EQ(result.status, 1) << qPrintable(result.err);
        // Every document is settled exactly once, under its place in the list.
        EXPECT_EQ(result.err.count(QRegularExpression(QStringLiteral("\\[\\d/7\\] "))), documents.size())
            << qPrintable(result.err);
        EXPECT_EQ(result.err.count(QStringLiteral("[5/7] skipped: %1\n").arg(documents[4])), 1)
            << qPrintable(result.err);
        EXPECT_EQ(result.err.count(QStringLiteral("[3/7] failed: %1\n").arg(documents[2])), 1)
            << qPrintable(result.err);
        for (int i : { 0, 1, 3, 5, 6 })
            EXPECT_EQ(result.err.count(QStringLiteral("[%1/7] done: %2\n").arg(i + 1).arg(documents[i])), 1)
                << qPrintable(result.err);
        EXPECT_EQ(filesBelow(out).size(), 5) << qPrintable(filesBelow(out).join(' '));
        EXPECT_TRUE(run.leftInTemporary().isEmpty()) << qPrintable(run.leftInTemporary().join(' '));
        EXPECT_EQ(leftAfterAWhile(out), QStringList());
        EXPECT_EQ(leftAfterAWhile(run.temporary.path()), QStringList());
        summaries[jobs - 1] = QString(result.out).replace(out, QStringLiteral("OUT"));
        reports[jobs - 1] = jsonLines(report);
    }

    EXPECT_TRUE(summaries[1].startsWith(QStringLiteral("5 done, 1 failed, 1 skipped\nfailed:  %1: ").arg(documents[2])))
        << qPrintable(summaries[1]);
    EXPECT_EQ(summaries[1], summaries[0]);
    ASSERT_EQ(reports[1].size(), static_cast<size_t>(documents.size()));
    ASSERT_EQ(reports[0].size(), reports[1].size());
    for (size_t i = 0; i < reports[1].size(); ++i) {
        QJsonObject one = reports[0][i], two = reports[1][i];
        EXPECT_EQ(two["input"].toString(), documents[static_cast<qsizetype>(i)]);
        for (QJsonObject* record : { &one, &two }) {
            record->remove(QStringLiteral("seconds"));
            record->insert(QStringLiteral("output"), record->value("output").toString().section('/', -1));
            record->insert(QStringLiteral("reason"),
                record->value("reason").toString().replace("out1", "OUT").replace("out2", "OUT"));
        }
        EXPECT_EQ(one, two) << i;
    }
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

// Three small documents in a folder of their own, for runs that need no LibreOffice.
struct SmallRun {
    CorpusTree tree;
    QString in, out;
    SmallRun()
    {
        for (const char* name : { "a.docx", "b.docx", "c.docx", "d.docx" })
            tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/") + QLatin1String(name));
        in = tree.path(QStringLiteral("in"));
        out = tree.makeFolder(QStringLiteral("out"));
    }
};

// Every worker has a LibreOffice of its own, so --jobs is held to the cores, and the run says so.
TEST(CliJobs, JobsAboveTheCoresAreHeldToTheCores)
{
    CLERESTINE_REQUIRE_CORPUS();
    const int cores = std::max(1, QThread::idealThreadCount());
    const QString note = QStringLiteral("clerestine-cli: note: --jobs %1 is more than this machine's %2 cores: %2 "
                                        "documents are worked on at once.\n")
                             .arg(cores + 1)
                             .arg(cores);
    for (const int jobs : { cores + 1, cores }) {
        SmallRun run;
        const CliResult result
            = RunCli({ "--headers", "--force", "--jobs", QString::number(jobs), "--out", run.out, run.in });
        EXPECT_EQ(result.status, 0) << qPrintable(result.err);
        EXPECT_EQ(result.out, QStringLiteral("4 done, 0 failed, 0 skipped\n"));
        EXPECT_EQ(result.err.count(note), jobs > cores ? 1 : 0) << qPrintable(result.err);
    }
}

// The question about a running word processor and the closing "Done." are the run's, said once,
// however many workers and documents there are; unanswered, the run does not start.
TEST(CliJobs, TheRunAsksAndEndsOnceForAllItsWorkers)
{
    CLERESTINE_REQUIRE_CORPUS();
    // A process the system names soffice, as a LibreOffice of the user's own would be named.
    QTemporaryDir bin;
    const QString soffice = bin.filePath(QStringLiteral("soffice"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), soffice));
    QProcess running;
    running.start(soffice, { QStringLiteral("600") });
    ASSERT_TRUE(running.waitForStarted());
    ASSERT_TRUE(RunningWordProcessor::find() != nullptr);

    // Whichever word processor the run finds first (another may run beside ours), it asks once.
    const QString asked = QStringLiteral(" Would you like to proceed anyway? -- answered ");
    for (const bool force : { true, false }) {
        SmallRun run;
        QStringList arguments { "--headers", "--jobs", "2", "--out", run.out, run.in };
        if (force)
            arguments << QStringLiteral("--force");
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.err.count(asked), 1) << qPrintable(result.err);
        if (force) {
            EXPECT_EQ(result.status, 0) << qPrintable(result.err);
            EXPECT_EQ(result.out, QStringLiteral("4 done, 0 failed, 0 skipped\n"));
            EXPECT_EQ(result.err.count(QStringLiteral("clerestine-cli: Done.\n")), 1) << qPrintable(result.err);
            EXPECT_TRUE(
                result.err.endsWith(QStringLiteral("[4/4] done: %1/d.docx\nclerestine-cli: Done.\n").arg(run.in)))
                << qPrintable(result.err);
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(result.out.startsWith(QStringLiteral("0 done, 0 failed, 4 skipped\n")))
                << qPrintable(result.out);
            EXPECT_FALSE(result.err.contains(QStringLiteral("Done."))) << qPrintable(result.err);
        }
    }
    running.kill();
    running.waitForFinished();
}
}
