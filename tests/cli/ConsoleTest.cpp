/*
 * Tests the parts the command-line program reports through. RunJournal lists the documents,
 * follows the one the run is on, and turns outcomes and messages into a summary and an exit
 * status. ConsoleProgress writes the progress line and messages to a stream. ShowErrorReport
 * prints reports through ConsoleUserInteraction, which counts them in the journal. The tests drive
 * a journal in this order: add each document, enter one by index before saying or recording
 * anything of it, loopOver when the loop ends, then finish before exitStatus and summary are read.
 */
#include "ConsoleProgress.h"
#include "ConsoleUserInteraction.h"
#include "ErrorReport.h"
#include "RunJournal.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {
using Said = RunJournal::Said;
using Status = RunJournal::Status;

// Four documents reach four ends: a.docx is done with a note, b.docx fails, c.docx is recorded as
// skipped, and d.docx is entered but never recorded. The summary files the note under a.docx but
// has no line for its failure or for the notices. d.docx counts as skipped, "the run did not reach
// it", and any failed or skipped document makes the status 1.
TEST(CliJournal, WhatIsSaidCountsForTheDocumentTheRunIsOn)
{
    RunJournal journal;
    journal.add(QStringLiteral("/d/a.docx"));
    journal.add(QStringLiteral("/d/b.docx"));
    journal.add(QStringLiteral("/d/c.docx"));
    journal.add(QStringLiteral("/d/d.docx"));
    journal.enter(0);
    journal.said(Said::Note, QStringLiteral("signature removed"));
    // What is said about a document never decides its outcome; the run's record does.
    journal.said(Said::Failure, QStringLiteral("a report the run got over"));
    journal.record({ QStringLiteral("/d/a.docx"), QStringLiteral("/o/a.docx"), DocumentOutcome::Status::Done, {} });
    journal.enter(1);
    journal.said(Said::Notice, QStringLiteral("b.docx is protected."));
    journal.record(
        { QStringLiteral("/d/b.docx"), {}, DocumentOutcome::Status::Failed, QStringLiteral("b.docx is protected") });
    journal.enter(2);
    journal.record({ QStringLiteral("/d/c.docx"), {}, DocumentOutcome::Status::Skipped,
        QStringLiteral("its result would replace another") });
    journal.enter(3); // the run ended before it said anything of d.docx
    journal.loopOver();
    // Said after loopOver, so it belongs to no document; a notice adds no summary line.
    journal.said(Said::Notice, QStringLiteral("Done."));
    journal.finish();

    EXPECT_EQ(journal.entry(0).status, Status::Done);
    EXPECT_EQ(journal.entry(0).output, QStringLiteral("/o/a.docx"));
    EXPECT_EQ(journal.entry(1).status, Status::Failed);
    EXPECT_EQ(journal.entry(3).status, Status::Skipped);
    EXPECT_EQ(journal.exitStatus(), 1);
    EXPECT_EQ(journal.summary(QStringLiteral("*.do*")),
        QStringLiteral("1 done, 1 failed, 2 skipped\n"
                       "note:    /d/a.docx: signature removed\n"
                       "failed:  /d/b.docx: b.docx is protected\n"
                       "skipped: /d/c.docx: its result would replace another\n"
                       "skipped: /d/d.docx: the run did not reach it\n"));
}

// An empty run fails, since nothing was done; a run whose only document is done succeeds. A
// failure said before any document is entered counts against the run itself: it turns an otherwise
// clean run into status 1 and ends the summary with a problem line.
TEST(CliJournal, OnlyARunWithEveryDocumentDoneAndNoOtherFailureSucceeds)
{
    RunJournal empty;
    empty.finish();
    EXPECT_EQ(empty.exitStatus(), 1);

    RunJournal clean;
    clean.add(QStringLiteral("/d/a.docx"));
    clean.enter(0);
    clean.record({ QStringLiteral("/d/a.docx"), QStringLiteral("/o/a.docx"), DocumentOutcome::Status::Done, {} });
    clean.loopOver();
    clean.finish();
    EXPECT_EQ(clean.exitStatus(), 0);

    RunJournal walkFailed;
    walkFailed.said(Said::Failure, QStringLiteral("Permission denied: /d/x"));
    walkFailed.add(QStringLiteral("/d/a.docx"));
    walkFailed.enter(0);
    walkFailed.record({ QStringLiteral("/d/a.docx"), QStringLiteral("/o/a.docx"), DocumentOutcome::Status::Done, {} });
    walkFailed.loopOver();
    walkFailed.finish();
    EXPECT_EQ(walkFailed.exitStatus(), 1);
    EXPECT_TRUE(walkFailed.summary({}).endsWith(QStringLiteral("problem: Permission denied: /d/x\n")));
}

// With the terminal flag set, every write starts by erasing the current line. A message erases the
// progress line, takes a line of its own, and the progress line is drawn again with its percentage
// padded, as in "[ 50%]". documentFinished adds nothing here. After setActive(false) the next
// message comes without a redraw, and the console's end at the inner brace writes nothing more.
TEST(CliConsole, OnATerminalTheProgressLineMakesWayForMessages)
{
    QString text;
    QTextStream stream(&text);
    {
        ConsoleProgress console(stream, true);
        console.setText(QStringLiteral("Processing: nothing yet")); // not shown: no document is on
        console.setActive(true);
        console.setValue(50);
        console.setText(QStringLiteral("Processing: a.docx"));
        console.say(QStringLiteral("a message"));
        console.documentFinished(1, 2, QStringLiteral("done"), QStringLiteral("/d/a.docx"));
        console.setActive(false);
        console.say(QStringLiteral("Done."));
    }
    stream.flush();
    const QString erase = QStringLiteral("\r\x1b[K");
    EXPECT_EQ(text,
        erase + "[ 50%] Processing: a.docx" + erase + "a message\n" + erase + "[ 50%] Processing: a.docx" + erase
            + "Done.\n");
}

// Without a terminal there is no progress line and no erasing. Each finished document gets one
// line with its place in the run (1 of 2 here), its outcome word and its path.
TEST(CliConsole, ElsewhereEachFinishedDocumentGetsALine)
{
    QString text;
    QTextStream stream(&text);
    ConsoleProgress console(stream, false);
    console.setActive(true);
    console.setValue(50);
    console.setText(QStringLiteral("Processing: a.docx"));
    console.documentFinished(1, 2, QStringLiteral("failed"), QStringLiteral("/d/a.docx"));
    stream.flush();
    EXPECT_EQ(text, QStringLiteral("clerestine-cli: [1/2] failed: /d/a.docx\n"));
}

// Each report is printed as one line: the line break in the text becomes a space, and the
// procedure and step follow in brackets.
TEST(CliConsole, AnErrorReportIsPrintedFromItsPartsAndCountsAsAProblemOutsideADocument)
{
    QString text;
    QTextStream stream(&text);
    ConsoleProgress console(stream, false);
    RunJournal journal;
    ConsoleUserInteraction ui(journal, console, false);
    journal.add(QStringLiteral("/d/a.docx"));

    // Reports name the document the procedure gave, else the one the run is on, else none.
    ShowErrorReport(
        ui, QStringLiteral("two lines\r\nin between"), QStringLiteral("clerestine-cli.CollectDocuments"), 122);
    journal.enter(0);
    ShowErrorReport(
        ui, QStringLiteral("Path not found"), QStringLiteral("Halvexa2021/08/31.Word1.ClearHeaderFromFile"), 102);
    ShowErrorReport(ui, QStringLiteral("Bad CRC"), QStringLiteral("L"), 7, QStringLiteral("/e/b.docx"));
    stream.flush();
    EXPECT_EQ(text,
        QStringLiteral("clerestine-cli: two lines in between [in clerestine-cli.CollectDocuments at line 122]\n"
                       "clerestine-cli: /d/a.docx: Path not found [in Halvexa2021/08/31.Word1.ClearHeaderFromFile at "
                       "line 102]\n"
                       "clerestine-cli: /e/b.docx: Bad CRC [in L at line 7]\n"));
    // leave() ends the entry without a record. The summary must end with the report given outside
    // any document, its text flattened the same way.
    journal.leave();
    journal.finish();
    EXPECT_TRUE(journal.summary({}).endsWith(QStringLiteral("problem: two lines in between\n")));
    EXPECT_EQ(journal.exitStatus(), 1);
}
}
