#include "BatchRun.h"
#include "CliBatchHost.h"
#include "CliOptions.h"
#include "ConsoleProgress.h"
#include "ConsoleUserInteraction.h"
#include "FakeWord.h"
#include "RunJournal.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {
using Status = RunJournal::Status;

// The window's batch run over a command line's host and seam, with a scripted word processor.
struct Outcomes : testing::Test {
    FakeWordRegistration word;
    FakeWordScript& script = word.script();
    QTemporaryDir out;
    CliRequest request;
    RunJournal journal;
    QString err;

    void SetUp() override
    {
        request.headers = true;
        request.outputFolder = out.path();
    }
    void run(const QStringList& documents)
    {
        QTextStream stream(&err);
        ConsoleProgress console(stream, false);
        ConsoleUserInteraction ui(journal, console, request.force);
        for (const QString& document : documents)
            journal.add(document);
        const CliOptions options(request);
        CliBatchHost host(ui, options, journal, console);
        BatchRun(host).PushButton7_Click();
        journal.finish();
    }
    void expectEntry(int index, Status status, const QString& reason = {})
    {
        EXPECT_EQ(journal.entry(index).status, status) << index;
        EXPECT_EQ(journal.entry(index).reason, reason) << index;
    }
};

TEST_F(Outcomes, AFailureReportedDuringADocumentFailsThatDocumentOnly)
{
    struct Case {
        const char* member;
        int times;
        QString reason;
        QString where;
    };
    const Case cases[] = {
        { "Create", 1, QStringLiteral("ActiveX component can't create object: Word.Application"),
            QStringLiteral("[in Halvexa2021/08/31.Word1.ClearHeaderFromFile at line 100]") },
        { "Open", 1, QStringLiteral("Open failed"),
            QStringLiteral("[in Halvexa2021/08/31.Word1.ClearHeaderFromFile at line 102]") },
        // Once the removal has begun, a failing save is passed up to the batch run.
        { "SaveAs", 2, QStringLiteral("SaveAs failed"),
            QStringLiteral("[in Halvexa2021/08/31.Form1.PushButton7_Click at line 126]") },
    };
    for (const Case& c : cases) {
        journal = RunJournal();
        err.clear();
        script.failures.clear();
        script.fail(QString::fromUtf8(c.member), c.times);
        run({ "/d/a.docx", "/d/b.docx" });
        expectEntry(0, Status::Failed, c.reason);
        expectEntry(1, Status::Done);
        EXPECT_EQ(journal.exitStatus(), 1) << c.member;
        EXPECT_TRUE(
            err.contains(QStringLiteral("clerestine-cli: /d/a.docx: ") + c.reason + QLatin1Char(' ') + c.where + '\n'))
            << qPrintable(err);
        EXPECT_TRUE(err.contains(
            QStringLiteral("clerestine-cli: [1/2] failed: /d/a.docx\nclerestine-cli: [2/2] done: /d/b.docx\n")))
            << qPrintable(err);
    }
}

TEST_F(Outcomes, ADocumentThatStaysProtectedFailsWithTheMessage)
{
    script.protection = 2;
    script.unprotectLifts = false;
    run({ "/d/a.docx" });
    expectEntry(0, Status::Failed, QStringLiteral("a.docx is protected"));
    EXPECT_EQ(script.count("SaveAs"), 0);
}

TEST_F(Outcomes, ARunningWordProcessorStopsTheRunUnlessForced)
{
    script.running = true;
    run({ "/d/a.docx", "/d/b.docx" });
    EXPECT_EQ(script.count("Open"), 0);
    const QString question = QStringLiteral("A word processor may be open. It is recommended that you close it "
                                            "first. Would you like to proceed anyway?");
    const QString answered = question + QStringLiteral(" -- answered No; pass --force to answer Yes");
    EXPECT_EQ(err, QStringLiteral("clerestine-cli: ") + answered + '\n');
    expectEntry(0, Status::Skipped, QStringLiteral("not started: ") + answered);
    expectEntry(1, Status::Skipped, QStringLiteral("not started: ") + answered);
    EXPECT_EQ(journal.exitStatus(), 1);

    journal = RunJournal();
    err.clear();
    request.force = true;
    run({ "/d/a.docx", "/d/b.docx" });
    EXPECT_TRUE(
        err.startsWith(QStringLiteral("clerestine-cli: ") + question + QStringLiteral(" -- answered Yes (--force)\n")));
    expectEntry(0, Status::Done);
    expectEntry(1, Status::Done);
    EXPECT_EQ(journal.exitStatus(), 0);
}

TEST_F(Outcomes, ADocumentWhoseResultWouldReplaceAnotherIsSkippedByName)
{
    request.footers = true;
    run({ "/d/a.docx", "/e/a.docx", "/d/c.docx" });
    EXPECT_EQ(script.calls.filter(QStringLiteral("Open ")),
        (QStringList {
            "Open /d/a.docx", "Open " + out.path() + "/a.docx", "Open /d/c.docx", "Open " + out.path() + "/c.docx" }));
    expectEntry(0, Status::Done);
    expectEntry(1, Status::Skipped,
        QStringLiteral("its result %1/a.docx would replace the result of /d/a.docx").arg(out.path()));
    expectEntry(2, Status::Done);
    EXPECT_TRUE(err.contains(QStringLiteral("[2/3] skipped: /e/a.docx\n"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("[3/3] done: /d/c.docx\n"))) << qPrintable(err);
}
}
