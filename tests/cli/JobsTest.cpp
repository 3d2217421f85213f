#include "CliProcess.h"
#include "RealCorpus.h"

#include "RunningWordProcessor.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

namespace {
#ifdef CLERESTINE_HAVE_OFFICE
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Processes whose command line mentions `text` (a private folder of one test): the workers name
// their output folder, their LibreOffices a profile inside the run's TMPDIR.
QStringList processesMentioning(const QString& text)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = file.readAll();
        line.replace('\0', ' ');
        if (line.contains(text.toUtf8()))
            found << line;
    }
    return found;
}

// Leftovers get a moment: a process that just ended may still be in /proc.
QStringList leftAfterAWhile(const QString& text)
{
    QStringList left;
    for (int i = 0; i < 50 && !(left = processesMentioning(text)).isEmpty(); ++i)
        QThread::msleep(100);
    return left;
}

struct JobsRun {
    QProcess process;
    QTemporaryDir temporary; // the run's TMPDIR

    void start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(CLERESTINE_CLI));
        process.setArguments(arguments);
        process.start();
        process.closeWriteChannel();
    }
    CliResult finish()
    {
        EXPECT_TRUE(process.waitForFinished(600000));
        return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()) };
    }
    // What the run left in its TMPDIR: the documents' lock folder is ours to keep, its locks are not.
    QStringList leftInTemporary() const
    {
        QStringList left;
        QDirIterator it(
            temporary.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!(it.fileInfo().isDir() && it.fileName().startsWith(QStringLiteral("clerestine-locks-"))))
                left << path;
        }
        return left;
    }
};

std::vector<QJsonObject> reportRecords(const QString& file)
{
    std::vector<QJsonObject> records;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty())
            records.push_back(QJsonDocument::fromJson(line).object());
    return records;
}

bool officeUsable()
{
    return office::OfficeInstallation::find() && !RunningWordProcessor::find();
}
#endif

// A mixed list worked on two at a time comes out as one run at a time gives it: each document
// done once, the damaged one failed, the clash decided in list order, the summary and the
// report in list order; the workers and their LibreOffices end with the run and leave nothing.
TEST(CliJobs, TwoAtOnceGiveWhatOneAtATimeGives)
{
    CLERESTINE_REQUIRE_CORPUS();
#ifdef CLERESTINE_HAVE_OFFICE
    if (!officeUsable())
        GTEST_SKIP() << "LibreOffice is not installed, or a word processor of the user runs";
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
        JobsRun run;
        run.start(
            QStringList { "--headers", "--footers", "--jobs", QString::number(jobs), "--out", out, "--report", report }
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
        EXPECT_TRUE(leftAfterAWhile(out).isEmpty()) << qPrintable(processesMentioning(out).join('\n'));
        EXPECT_TRUE(leftAfterAWhile(run.temporary.path()).isEmpty())
            << qPrintable(processesMentioning(run.temporary.path()).join('\n'));
        summaries[jobs - 1] = QString(result.out).replace(out, QStringLiteral("OUT"));
        reports[jobs - 1] = reportRecords(report);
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

// SIGTERM reaches every worker once: each finishes the document at hand, the report holds every
// document (done, or skipped for the signal), and no worker, LibreOffice or temporary is left.
TEST(CliJobs, ASignalStopsEveryWorkerAfterItsDocument)
{
    CLERESTINE_REQUIRE_CORPUS();
#ifdef CLERESTINE_HAVE_OFFICE
    if (!officeUsable())
        GTEST_SKIP() << "LibreOffice is not installed, or a word processor of the user runs";
    CorpusTree tree;
    const int count = 8;
    // The list opens with a document of our own engine: its line comes at once, while the
    // other worker is still starting its LibreOffice, so the signal finds work left whichever
    // worker takes which document.
    for (int i = 1; i <= count; ++i)
        tree.place(i % 2 ? QStringLiteral("poi/ThreeColHeadFoot.docx") : QStringLiteral("poi/HeaderFooterUnicode.doc"),
            QStringLiteral("in/%1.%2").arg(i).arg(i % 2 ? "docx" : "doc"));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    const QString report = tree.path(QStringLiteral("run.jsonl"));
    JobsRun run;
    run.process.setReadChannel(QProcess::StandardError);
    run.start({ "--headers", "--footers", "--jobs", "2", "--out", out, "--report", report, tree.path("in") });
    QByteArray err;
    while (!err.contains("] done: ") && run.process.waitForReadyRead(300000))
        err += run.process.readAllStandardError();
    ASSERT_TRUE(err.contains("] done: ")) << err.constData();
    run.process.terminate();
    const CliResult result = run.finish();
    err += result.err.toUtf8();
    EXPECT_EQ(result.status, 128 + SIGTERM) << err.constData();
    EXPECT_EQ(err.count("interrupted\n"), 1) << err.constData();

    const auto records = reportRecords(report);
    ASSERT_EQ(records.size(), static_cast<size_t>(count));
    int done = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const QJsonObject& r = records[i];
        EXPECT_TRUE(r["input"].toString().startsWith(tree.path(QStringLiteral("in/%1.").arg(i + 1))));
        if (r["outcome"].toString() == QLatin1String("done")) {
            ++done;
            EXPECT_TRUE(QFileInfo::exists(r["output"].toString()));
        } else {
            EXPECT_EQ(r["outcome"].toString(), QStringLiteral("skipped"));
            EXPECT_TRUE(r["reason"].toString().startsWith(QStringLiteral("the run was interrupted (SIGTERM)")))
                << qPrintable(r["reason"].toString());
        }
    }
    EXPECT_GE(done, 1);
    EXPECT_LT(done, count) << "the run ended before the signal was handled";
    EXPECT_EQ(filesBelow(out).size(), done); // no temporary of a cut-short save
    EXPECT_TRUE(run.leftInTemporary().isEmpty()) << qPrintable(run.leftInTemporary().join(' '));
    EXPECT_TRUE(leftAfterAWhile(out).isEmpty()) << qPrintable(processesMentioning(out).join('\n'));
    EXPECT_TRUE(leftAfterAWhile(run.temporary.path()).isEmpty());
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
