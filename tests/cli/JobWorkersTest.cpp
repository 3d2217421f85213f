#include "JobWorkers.h"
#include "ConsoleProgress.h"
#include "RunJournal.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {
using Status = RunJournal::Status;

// A stand-in worker that speaks the workers' protocol and does by each document's name what a
// real one could only be made to do by chance: "crash" dies on it, "silent" ends with status 4
// and no record, "cut" writes part of a record and ends, "gone" removes the worker program and
// dies (so no worker can take its place), "garbled" answers with a line that is no record,
// "astray" answers about a document it was not given, "chatty" prints a record-like line on its
// standard output before it answers on its record descriptor. It logs its process id and each
// document it takes.
const char kWorker[] = R"sh(#!/bin/bash
log="$(dirname "$0")/log"
read -r request || exit 3
printf '%s %s %s\n' "$$" "$*" "$request" >> "$log"
while read -r line; do
  at=$(sed -E 's/.*"document":([0-9]+).*/\1/' <<<"$line")
  path=$(sed -E 's/.*"path":"([^"]*)".*/\1/' <<<"$line" | base64 -d)
  printf '%s took %s\n' "$$" "$path" >> "$log"
  record='{"at":'$at',"status":"done","output":"","reason":"","notes":[],"headers":1,"footers":0,"types":[0,0,1,0,0,0],"ms":5}'
  case $path in
    *crash*) kill -SEGV $$ ;;
    *silent*) exit 4 ;;
    *cut*) printf '%s' "${record:0:20}" >&3; exit 0 ;;
    *gone*) rm -f "$0"; kill -SEGV $$ ;;
    *garbled*) echo 'not a record' >&3; continue ;;
    *astray*) record=${record/\"at\":$at,/\"at\":$((at + 100)),} ;;
    *chatty*) echo "$record"
              record='{"at":'$at',"status":"failed","output":"","reason":"'$(printf 'said on 3' | base64)'","notes":[],"headers":0,"footers":0,"types":[0,0,0,0,0,0],"ms":5}' ;;
  esac
  echo "$record" >&3
done
)sh";

struct Workers : testing::Test {
    QTemporaryDir folder;
    RunJournal journal;
    QString err;
    QString program;

    void SetUp() override
    {
        program = folder.filePath(QStringLiteral("worker"));
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kWorker);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs the named documents with `workers` stand-ins, all of them listed and pending.
    void run(const QStringList& documents, int workers)
    {
        std::vector<int> indexes, positions;
        for (const QString& document : documents) {
            indexes.push_back(journal.size());
            positions.push_back(journal.size() + 1);
            journal.add(document);
        }
        QTextStream stream(&err);
        ConsoleProgress console(stream, false);
        JobWorkers(journal, console, program, "{\"request\":\"as given\"}\n")
            .run(workers, indexes, QStringList(), positions, 0, static_cast<int>(documents.size()));
    }
    QStringList logLines() const
    {
        QFile file(folder.filePath(QStringLiteral("log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
};

// A worker that dies costs the document it was on and no other: the rest go to the workers
// still there and to the one that takes its place, each document is taken exactly once, and
// the lines per document keep the list's order.
TEST_F(Workers, ADeadWorkerCostsOnlyItsDocument)
{
    const QStringList documents { "/d/1.docx", "/d/2-crash.docx", "/d/3.docx", "/d/4.docx", "/d/5.docx",
        "/d/6-crash.docx", "/d/7.docx", "/d/8.docx" };
    run(documents, 2);

    const QStringList log = logLines();
    for (int i = 0; i < journal.size(); ++i) {
        const bool crashed = documents[i].contains(QStringLiteral("crash"));
        EXPECT_EQ(journal.entry(i).status, crashed ? Status::Failed : Status::Done) << i;
        EXPECT_EQ(journal.entry(i).reason,
            crashed ? QStringLiteral("the worker process working on it ended unexpectedly") : QString())
            << i;
        int taken = 0;
        for (const QString& line : log)
            taken += line.section(QLatin1Char(' '), 1) == QStringLiteral("took ") + documents[i] ? 1 : 0;
        EXPECT_EQ(taken, 1) << qPrintable(documents[i]) << '\n' << qPrintable(log.join('\n'));
    }
    // Each worker was started with --worker alone and got the run's request first.
    const QStringList starts = log.filter(QStringLiteral(" --worker {\"request\":\"as given\"}"));
    EXPECT_GE(starts.size(), 3) << "the two first and at least one in place of a dead one";
    EXPECT_LE(starts.size(), 4);
    QString expected;
    for (int i = 0; i < documents.size(); ++i)
        expected += QStringLiteral("clerestine-cli: [%1/8] %2: %3\n")
                        .arg(i + 1)
                        .arg(documents[i].contains(QStringLiteral("crash")) ? "failed" : "done", documents[i]);
    EXPECT_EQ(err, expected);
}

// However a worker ends without a record of the document at hand (killed, with a status of its
// own, in the middle of a record), that document fails saying how, and a new worker takes the
// next one; part of a record is never taken for one.
TEST_F(Workers, AWorkerEndingWithoutARecordFailsItsDocumentSayingHow)
{
    const std::pair<const char*, const char*> cases[] = {
        { "crash", "ended unexpectedly" },
        { "silent", "ended with status 4 without a word about it" },
        { "cut", "ended with status 0 without a word about it" },
    };
    for (const auto& [trigger, how] : cases) {
        SCOPED_TRACE(trigger);
        journal = RunJournal();
        const QString document = QStringLiteral("/d/1-%1.docx").arg(QLatin1String(trigger));
        run({ document, "/d/2.docx" }, 1);
        EXPECT_EQ(journal.entry(0).status, Status::Failed);
        EXPECT_EQ(journal.entry(0).reason, QStringLiteral("the worker process working on it ") + how);
        EXPECT_EQ(journal.entry(1).status, Status::Done);
    }
    EXPECT_EQ(logLines().filter(QStringLiteral(" took /d/2.docx")).size(), 3) << "once after each end";
}

// A worker that cannot be replaced leaves the rest of the list to no one: each such document
// fails by name with why, and none stays pending.
TEST_F(Workers, NoWorkerToTakeOverFailsTheRestSayingWhy)
{
    run({ "/d/1.docx", "/d/2-gone.docx", "/d/3.docx", "/d/4.docx" }, 1);
    EXPECT_EQ(journal.entry(0).status, Status::Done);
    EXPECT_EQ(journal.entry(1).status, Status::Failed);
    EXPECT_EQ(journal.entry(1).reason, QStringLiteral("the worker process working on it ended unexpectedly"));
    for (int i : { 2, 3 }) {
        EXPECT_EQ(journal.entry(i).status, Status::Failed) << i;
        EXPECT_TRUE(journal.entry(i).reason.startsWith(
            QStringLiteral("no worker process was left to take it (the last one could not be started: ")))
            << qPrintable(journal.entry(i).reason);
    }
    EXPECT_EQ(logLines().filter(QStringLiteral(" took ")).size(), 2);
}

// Records come only from the record descriptor: what a worker prints is passed on as a message
// and settles nothing, and a line there that is no record of the document at hand fails that
// document, saying so, and the worker goes on with the next.
TEST_F(Workers, RecordsComeApartFromWhatAWorkerPrints)
{
    run({ "/d/chatty.docx", "/d/garbled.docx", "/d/3.docx", "/d/astray.docx", "/d/5.docx" }, 1);

    EXPECT_EQ(journal.entry(0).status, Status::Failed);
    EXPECT_EQ(journal.entry(0).reason, QStringLiteral("said on 3"));
    EXPECT_EQ(journal.entry(1).status, Status::Failed);
    EXPECT_EQ(journal.entry(1).reason,
        QStringLiteral("the worker process working on it handed back a record that cannot be read: \"not a record\""));
    EXPECT_EQ(journal.entry(2).status, Status::Done);
    EXPECT_EQ(journal.entry(3).status, Status::Failed);
    EXPECT_EQ(journal.entry(3).reason,
        QStringLiteral(
            "the worker process working on it handed back a record about a document it was not given (103)"));
    EXPECT_EQ(journal.entry(4).status, Status::Done);
    EXPECT_TRUE(journal.problems().isEmpty()) << qPrintable(journal.problems().join('\n'));
    const QStringList lines = err.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\{\"at\":0,\"status\":\"done\""))).size(), 1)
        << qPrintable(err);
    EXPECT_EQ(logLines().filter(QStringLiteral(" --worker ")).size(), 1) << "one worker did them all";
}

// Every worker failing to start leaves no document pending and none lost without a word.
TEST_F(Workers, NoWorkerAtAllFailsEachDocumentByName)
{
    program = folder.filePath(QStringLiteral("missing"));
    run({ "/d/1.docx", "/d/2.docx" }, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(journal.entry(i).status, Status::Failed) << i;
        EXPECT_TRUE(journal.entry(i).reason.startsWith(
            QStringLiteral("no worker process was left to take it (the last one could not be started: ")))
            << qPrintable(journal.entry(i).reason);
    }
}
}
