// A signal stops a run after the document at hand, whichever engine works on it and however many
// workers there are: that document is finished, the report and the summary hold every document
// (done, or skipped for the signal), the status tells the signal, and no worker, LibreOffice,
// temporary or cut-short result is left. Each run is held before each process's second
// document until the signal comes, so what is done by then is known.
#include "CliProcess.h"
#include "RealCorpus.h"
#include "RunHold.h"
#include "TestFiles.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QFileInfo>
#include <QJsonObject>
#include <QThread>

#include <csignal>

namespace {
enum class Documents { Docx, Doc, Both };

struct Interrupt {
    const char* name;
    Documents documents;
    const char* engine; // --engine for the .doc documents
    int jobs;
    int signal;
    const char* signalName;
};

void PrintTo(const Interrupt& c, std::ostream* os)
{
    *os << c.name;
}

class CliInterrupt : public testing::TestWithParam<Interrupt> { };

TEST_P(CliInterrupt, StopsAfterTheDocumentAtHandAndAccountsForEveryDocument)
{
    CLERESTINE_REQUIRE_CORPUS();
    const Interrupt& c = GetParam();
#ifdef CLERESTINE_HAVE_OFFICE
    const bool haveOffice = office::OfficeInstallation::find().has_value();
#else
    const bool haveOffice = false;
#endif
    if (c.engine == QLatin1String("libreoffice") && !haveOffice)
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    const int count = 6;
    QStringList documents, names;
    for (int i = 1; i <= count; ++i) {
        const bool docx = c.documents == Documents::Docx || (c.documents == Documents::Both && i % 2 == 1);
        names << QStringLiteral("%1.%2").arg(i).arg(docx ? "docx" : "doc");
        documents << tree.place(
            docx ? QStringLiteral("poi/ThreeColHeadFoot.docx") : QStringLiteral("poi/HeaderFooterUnicode.doc"),
            QStringLiteral("in/") + names.last());
    }
    const QString out = tree.makeFolder(QStringLiteral("out"));
    const QString report = tree.path(QStringLiteral("run.jsonl"));
    // More workers than cores are held to the cores; each works on one document, is handed the
    // next and is held there, so each finishes two.
    const int processes = std::min(c.jobs, std::max(1, QThread::idealThreadCount()));
    const int done = 2 * processes;

    RunHold hold(2);
    BackgroundRun run;
    run.start({ "--headers", "--footers", "--force", "--engine", QLatin1String(c.engine), "--jobs",
                  QString::number(c.jobs), "--out", out, "--report", report, tree.path("in") },
        hold.environment());
    const QStringList held = hold.waitFor(processes, run.process);
    ASSERT_EQ(held.size(), processes) << qPrintable(held.join('\n')) << qPrintable(run.finish().err);
    for (const QString& note : held)
        EXPECT_TRUE(documents.mid(processes, processes).contains(note.section(' ', 1))) << qPrintable(note);
    ::kill(static_cast<pid_t>(run.process.processId()), c.signal);
    const CliResult result = run.finish();

    EXPECT_EQ(result.status, 128 + c.signal) << qPrintable(result.err);
    EXPECT_EQ(result.err.count(QStringLiteral("clerestine-cli: interrupted\n")), 1) << qPrintable(result.err);
    EXPECT_FALSE(result.err.contains(QStringLiteral("Done."))) << qPrintable(result.err);
    const QString interrupted = QStringLiteral("the run was interrupted (%1)").arg(QLatin1String(c.signalName));
    const auto records = jsonLines(report);
    ASSERT_EQ(records.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QJsonObject& r = records[static_cast<size_t>(i)];
        EXPECT_EQ(r["input"].toString(), documents[i]);
        if (i < done) {
            EXPECT_EQ(r["outcome"].toString(), QStringLiteral("done")) << i;
            EXPECT_EQ(QFileInfo(r["output"].toString()).fileName(), names[i]);
            EXPECT_EQ(result.err.count(QStringLiteral("] done: %1\n").arg(documents[i])), 1) << qPrintable(result.err);
        } else {
            EXPECT_EQ(r["outcome"].toString(), QStringLiteral("skipped")) << i;
            EXPECT_TRUE(r["reason"].toString().startsWith(interrupted)) << qPrintable(r["reason"].toString());
            EXPECT_TRUE(result.out.contains(QStringLiteral("skipped: %1: %2 before it").arg(documents[i], interrupted)))
                << qPrintable(result.out);
        }
    }
    // The results of the finished documents, complete, and no temporary of a cut-short save.
    EXPECT_EQ(filesBelow(out), names.mid(0, done));
    EXPECT_EQ(run.leftInTemporary(), QStringList());
    EXPECT_EQ(leftAfterAWhile(out), QStringList());
    EXPECT_EQ(leftAfterAWhile(run.temporary.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EngineJobsSignal, CliInterrupt,
    testing::Values(Interrupt { "DocxOneAtATimeSIGINT", Documents::Docx, "own-first", 1, SIGINT, "SIGINT" },
        Interrupt { "LibreOfficeOneAtATimeSIGTERM", Documents::Doc, "libreoffice", 1, SIGTERM, "SIGTERM" },
        Interrupt { "DocxAndLibreOfficeWithTwoWorkersSIGTERM", Documents::Both, "libreoffice", 2, SIGTERM, "SIGTERM" },
        Interrupt { "DocxWithTwoWorkersSIGHUP", Documents::Docx, "own-first", 2, SIGHUP, "SIGHUP" },
        Interrupt { "Word97WithTwoWorkersSIGINT", Documents::Doc, "own", 2, SIGINT, "SIGINT" }),
    [](const auto& info) { return std::string(info.param.name); });
}
