/*
 * Runs the main window with the real document engine over three files and checks the mark each
 * list entry gets: done, failed or skipped. The fixture copies a corpus document, writes a damaged
 * package and a same-named copy in a subfolder, then registers EngineWordApplication under
 * kWordClass through ScopedComponent. Tests click the start button, drain the scripted prompts,
 * then read marks through the file list model, its decoration icons and the list view's tooltip.
 * The second test checks which changes to the list, and which start of a run, clear the marks.
 */
#include "FormHarness.h"
#include "RealCorpus.h"
#include "ScopedComponent.h"

#include "CheckBox.h"
#include "EngineWordApplication.h"
#include "EntryMark.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "OptionsPanel.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {
// Folder of corpus documents, fixed by the build.
const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);
using Kind = EntryMark::Kind;

// A run through the window with the real engine: one document done, one damaged, one
// skipped because its result would replace the first one's.
struct OutcomeMarks : testing::Test {
    FormHarness h;
    Form1* form = nullptr;
    QTemporaryDir in;
    QTemporaryDir out;
    QString good, damaged, sameName;
    // Held in an optional so it is constructed in SetUp, after the window has started, rather than
    // with the fixture's other members.
    std::optional<ScopedComponent> engine;

    void SetUp() override
    {
        CLERESTINE_REQUIRE_CORPUS();
        form = &h.start();
        engine.emplace(kWordClass, [] { return std::make_shared<EngineWordApplication>(); });
        // The output folder ends in a slash; the done note below expects
        // out.filePath("report.docx"), the folder joined with the file name.
        form->options()->Text1->setText(out.path() + QStringLiteral("/"));
        good = in.filePath(QStringLiteral("report.docx"));
        ASSERT_TRUE(QFile::copy(kCorpus + QStringLiteral("/node-word-extractor/test15.docx"), good));
        // Makes the copy readable and writable by its owner whatever mode the corpus file had.
        QFile::setPermissions(good, QFile::ReadOwner | QFile::WriteOwner);
        damaged = in.filePath(QStringLiteral("damaged.docx"));
        QFile junk(damaged);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // The file begins with the bytes a zip package starts with but holds only plain text after
        // them, so opening it must fail.
        junk.write("PK\x03\x04 this is no zip package at all");
        junk.close();
        QDir(in.path()).mkdir(QStringLiteral("other"));
        // Same file name as good in a subfolder, so its result would land on the same output path
        // and the run skips it.
        sameName = in.filePath(QStringLiteral("other/report.docx"));
        ASSERT_TRUE(QFile::copy(good, sameName));
        for (const QString& p : { good, damaged, sameName })
            form->fileList()->AppendPath(p);
    }
    // Runs and answers whatever the run says; the last thing said is "Done.".
    void run()
    {
        // PushButton7 starts the run; every queued message is taken here so none is left for later
        // checks.
        form->PushButton7->click();
        QString last;
        while (h.ui.hasPrompts())
            last = h.ui.take().text;
        EXPECT_EQ(last, QStringLiteral("Done."));
    }
    EntryMark mark(int i) const { return form->fileList()->mark(i); }
    // Entries are counted from 1 as in fileList(), while model rows count from 0, hence i - 1.
    QPoint rowCentre(int i) const { return form->ListView1->visualRect(form->fileList()->index(i - 1)).center(); }
};

TEST_F(OutcomeMarks, EachEntryShowsWhatTheRunMadeOfIt)
{
    run();
    struct Expect {
        Kind kind;
        // Each note is checked by a predicate because only the done note has an exact expected
        // text.
        std::function<bool(const QString&)> noteOk;
    } expected[] = {
        { Kind::Done,
            [&](const QString& note) { return note == QStringLiteral("saved as ") + out.filePath("report.docx"); } },
        { Kind::Failed, [](const QString& note) { return note.contains(QStringLiteral("damaged.docx")); } },
        { Kind::Skipped, [](const QString& note) { return !note.isEmpty(); } },
    };
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const EntryMark m = mark(i);
        EXPECT_EQ(m.kind, expected[i - 1].kind);
        EXPECT_TRUE(expected[i - 1].noteOk(m.note)) << qPrintable(m.note);
        const QIcon icon = form->fileList()->index(i - 1).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(icon.isNull());
        // The reason stands in the tooltip, above the list's own hints.
        const QString tip = form->ListView1->toolTipAt(rowCentre(i));
        EXPECT_TRUE(tip.endsWith(m.line() + QLatin1Char('\n') + FileListView::designedToolTip())) << qPrintable(tip);
    }
    EXPECT_TRUE(mark(2).line().startsWith(QStringLiteral("Failed: ")));
    EXPECT_TRUE(mark(3).line().startsWith(QStringLiteral("Skipped: ")));
    // The three kinds look different.
    const auto image = [&](int i) {
        return form->fileList()->index(i - 1).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    // The icons are compared as 16-pixel images, so the kinds must differ in their drawing, not
    // only in having an icon.
    EXPECT_NE(image(1), image(2));
    EXPECT_NE(image(2), image(3));
}

TEST_F(OutcomeMarks, MarksStayUntilTheListChangesOrTheNextRunStarts)
{
    // Each case names one change and performs it after a fresh run has left marks on the list.
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        { "an entry added", [&] { form->fileList()->AppendPath(QStringLiteral("/d/new.docx")); } },
        { "an entry removed",
            [&] {
                form->ListView1->selectPosition(1);
                form->ListView1->RemoveSelectedEntry();
            } },
        { "two entries exchanged by dragging",
            [&] {
                const QString first = form->fileList()->EntryPath(1);
                // Exchanging the paths of entries 1 and 2 through SetEntryPath is how the case
                // models a drag that swaps them.
                form->fileList()->SetEntryPath(1, form->fileList()->EntryPath(2));
                form->fileList()->SetEntryPath(2, first);
            } },
        { "the list cleared", [&] { form->PushButton5->click(); } },
        { "the next run",
            [&] {
                // With both boxes cleared the run stops at its first check and says so; that
                // attempt must still clear the marks, and the boxes are ticked again for the cases
                // after it.
                form->options()->Check1->setValue(0);
                form->options()->Check2->setValue(0);
                form->PushButton7->click();
                EXPECT_EQ(h.ui.take().text, QStringLiteral("Please choose to remove headers, footers or both."));
                form->options()->Check1->setValue(1);
                form->options()->Check2->setValue(1);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is rebuilt and the earlier output removed each time, so each run meets the same
        // empty output folder as the first.
        form->fileList()->ClearEntries();
        for (const QString& p : { good, damaged, sameName })
            form->fileList()->AppendPath(p);
        QFile::remove(out.filePath("report.docx"));
        run();
        ASSERT_EQ(mark(2).kind, Kind::Failed);
        // Selection is cleared first so selectPosition(2) really changes it.
        form->ListView1->clearSelection();
        // Selecting, hovering and reading the list change nothing.
        form->ListView1->selectPosition(2);
        form->ListView1->toolTipAt(rowCentre(2));
        EXPECT_EQ(mark(2).kind, Kind::Failed);
        c.change();
        // Every remaining entry, an added one included, must be unmarked and have no decoration.
        for (int i = 1; i <= form->fileList()->EntryCount(); ++i) {
            EXPECT_EQ(mark(i).kind, Kind::None) << i;
            EXPECT_TRUE(form->fileList()->index(i - 1).data(Qt::DecorationRole).isNull()) << i;
        }
        EXPECT_FALSE(h.ui.hasPrompts());
    }
}
}
