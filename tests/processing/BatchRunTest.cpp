#include "BatchRun.h"
#include "BatchHost.h"
#include "DocumentLock.h"
#include "FakeOptions.h"
#include "FakeWord.h"
#include "ScriptedUserInteraction.h"

#include "Failure.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The window as the run sees it, recording what it shows.
struct FakeHost : BatchHost {
    ScriptedUserInteraction& m_ui;
    FakeOptions opts;
    QStringList entries;
    QStringList shown; // "value 33", "text Processing: a.docx", "busy", "idle"
    std::function<void()> onEvents; // what the user does while events run
    std::vector<DocumentOutcome> outcomes;

    explicit FakeHost(ScriptedUserInteraction& ui)
        : m_ui(ui)
    {
    }
    UserInteraction& ui() override { return m_ui; }
    const OptionsView& options() override { return opts; }
    int EntryCount() override { return static_cast<int>(entries.size()); }
    QString EntryPath(int i) override
    {
        if (i < 1 || i > entries.size())
            throw Failure(QStringLiteral("Index out of bounds"));
        return entries[i - 1];
    }
    void setProgressValue(int percent) override { shown << QStringLiteral("value %1").arg(percent); }
    void setProgressText(const QString& text) override { shown << QStringLiteral("text ") + text; }
    void setBusyPointer(bool busy) override { shown << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    void letEventsRun() override
    {
        if (onEvents)
            onEvents();
    }
    void documentFinished(const DocumentOutcome& outcome) override { outcomes.push_back(outcome); }
};

struct Batch : testing::Test {
    FakeWordRegistration word;
    FakeWordScript& script = word.script();
    ScriptedUserInteraction ui;
    FakeHost host { ui };
    BatchRun run { host };
    QTemporaryDir out;

    void SetUp() override
    {
        ui.setApplicationTitle(QStringLiteral("Clerestine"));
        host.opts.folder = out.path() + QStringLiteral("/");
    }
    void expectMessage(const QString& text)
    {
        const auto p = ui.take();
        EXPECT_EQ(p.text, text);
        EXPECT_EQ(p.title, QStringLiteral("Clerestine"));
        EXPECT_EQ(p.icon, UserInteraction::Icon::None);
    }
};

TEST_F(Batch, ChecksComeInTheirOrder)
{
    host.opts.folder = QStringLiteral("/no/such/folder");
    host.opts.headers = host.opts.footers = false;
    script.running = true;
    run.PushButton7_Click();
    expectMessage(QStringLiteral("No files added."));

    host.entries << QStringLiteral("/d/a.docx");
    run.PushButton7_Click();
    expectMessage(QStringLiteral("Folder does not exist. Please select another folder."));
    host.opts.folder.clear();
    run.PushButton7_Click();
    expectMessage(QStringLiteral("Folder does not exist. Please select another folder."));

    host.opts.toFolder = false;
    host.opts.beside = true; // then the folder text does not matter
    ui.answer(UserInteraction::Answer::No);
    run.PushButton7_Click(); // declined: nothing more is said
    EXPECT_EQ(ui.take().buttons, UserInteraction::Buttons::YesNo);
    EXPECT_FALSE(ui.hasPrompts());

    ui.answer(UserInteraction::Answer::Yes);
    run.PushButton7_Click();
    ui.take();
    expectMessage(QStringLiteral("Please choose to remove headers, footers or both."));
    EXPECT_EQ(script.count(QStringLiteral("Open")), 0);
    EXPECT_FALSE(run.RunInProgress());
}

TEST_F(Batch, BothPassesChainThroughTheSavedFileWithProgress)
{
    host.entries << QStringLiteral("/d/a.docx") << QStringLiteral("/e/b.docx") << QStringLiteral("/f/c.docx");
    run.PushButton7_Click();
    expectMessage(QStringLiteral("Done."));
    const QString o = out.path();
    QStringList opened;
    for (const QString& c : script.calls)
        if (c.startsWith(QStringLiteral("Open ")) || c.startsWith(QStringLiteral("SaveAs ")))
            opened << c;
    EXPECT_EQ(opened,
        (QStringList { "Open /d/a.docx", "SaveAs " + o + "/a.docx", "Open " + o + "/a.docx", "SaveAs " + o + "/a.docx",
            "Open /e/b.docx", "SaveAs " + o + "/b.docx", "Open " + o + "/b.docx", "SaveAs " + o + "/b.docx",
            "Open /f/c.docx", "SaveAs " + o + "/c.docx", "Open " + o + "/c.docx", "SaveAs " + o + "/c.docx" }));
    EXPECT_EQ(host.shown,
        (QStringList { "value 33", "text Processing: a.docx", "busy", "busy", "value 66", "text Processing: b.docx",
            "busy", "busy", "value 100", "text Processing: c.docx", "busy", "busy", "idle", "value 0",
            "text Progress Bar" }));
}

TEST_F(Batch, OptionsChangedDuringTheRunApplyToWhatFollows)
{
    host.entries << QStringLiteral("/d/a.docx") << QStringLiteral("/d/b.docx");
    host.opts.footers = false;
    int documents = 0;
    host.onEvents = [&] {
        if (++documents == 2) {
            host.opts.headers = false;
            host.opts.footers = true;
            host.opts.toFolder = false;
            host.opts.beside = true;
            host.entries << QStringLiteral("/late/added.docx"); // not taken by this run
            run.PushButton7_Click(); // a second start returns at once
        }
    };
    run.PushButton7_Click();
    expectMessage(QStringLiteral("Done."));
    EXPECT_EQ(script.count(QStringLiteral("SeekView 9")), 1);
    EXPECT_EQ(script.count(QStringLiteral("SeekView 10")), 1);
    EXPECT_TRUE(script.calls.contains(QStringLiteral("SaveAs /d/b.docx")));
    EXPECT_EQ(script.count(QStringLiteral("Open /late")), 0);
}

TEST_F(Batch, FailuresAreReportedWithTheRunsStepsAndTheRunGoesOn)
{
    host.entries << QStringLiteral("/d/a.docx") << QStringLiteral("/d/b.docx") << QStringLiteral("/d/c.docx");
    host.opts.footers = false;
    script.fail(QStringLiteral("SaveAs"), 2); // a.docx: passed up from the header pass
    host.onEvents = [&] {
        if (host.entries.size() == 3 && script.count(QStringLiteral("Open")) == 1)
            host.entries.removeLast(); // the list shrinks under the run
    };
    run.PushButton7_Click();
    const auto first = ui.take();
    EXPECT_TRUE(first.text.contains(QStringLiteral("in Halvexa2021/08/31.Form1.PushButton7_Click at line 126\r")));
    const auto second = ui.take();
    EXPECT_TRUE(second.text.contains(QStringLiteral("in Halvexa2021/08/31.Form1.PushButton7_Click at line 114\r")));
    expectMessage(QStringLiteral("Done."));
    // The run stops at the missing third entry; nothing is worked on twice.
    EXPECT_EQ(script.count(QStringLiteral("Open /d/b.docx")), 1);
    ASSERT_EQ(host.outcomes.size(), 2u);
    EXPECT_EQ(host.outcomes[0].status, DocumentOutcome::Status::Failed);
    EXPECT_EQ(host.outcomes[0].reason, QStringLiteral("SaveAs failed"));
    EXPECT_EQ(host.outcomes[1].status, DocumentOutcome::Status::Done);
    EXPECT_FALSE(run.RunInProgress());
}

// Whatever way a document ends, its outcome carries the reason in a word: the one its failure
// gave, or the run's own.
TEST_F(Batch, EachOutcomeCarriesTheReasonOfItsEnd)
{
    // Paths of this test's own, so that tests running beside it never meet its locks.
    QTemporaryDir in;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        DocumentOutcome::Status status;
        ReasonCode code;
    };
    const Case cases[] = {
        { "done", [] {}, DocumentOutcome::Status::Done, ReasonCode::None },
        { "open fails as on a damaged file",
            [&] {
                script.failureReason = ReasonCode::Damaged;
                script.fail(QStringLiteral("Open"), 1);
            },
            DocumentOutcome::Status::Failed, ReasonCode::Damaged },
        { "the save fails as on a full disk",
            [&] {
                script.failureReason = ReasonCode::CannotSave;
                script.fail(QStringLiteral("SaveAs"));
            },
            DocumentOutcome::Status::Failed, ReasonCode::CannotSave },
        { "a failure of no known cause", [&] { script.fail(QStringLiteral("WholeStory")); },
            DocumentOutcome::Status::Failed, ReasonCode::Unexpected },
        { "protected with a password",
            [&] {
                script.protection = 2; // read only
                script.unprotectLifts = false;
            },
            DocumentOutcome::Status::Failed, ReasonCode::PasswordProtected },
        { "its result would replace the one before",
            [&] { host.entries.prepend(in.filePath(QStringLiteral("sub/a.docx"))); }, DocumentOutcome::Status::Skipped,
            ReasonCode::Clash },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = FakeWordScript {};
        host.entries = QStringList { in.filePath(QStringLiteral("a.docx")) };
        host.outcomes.clear();
        c.arrange();
        run.PushButton7_Click();
        ui.clear();
        ASSERT_FALSE(host.outcomes.empty());
        EXPECT_EQ(host.outcomes.back().status, c.status);
        EXPECT_EQ(host.outcomes.back().reasonCode, c.code);
        EXPECT_EQ(host.outcomes.back().reason.isEmpty(), c.code == ReasonCode::None);
    }
}

// Every way the header pass can end, with every save choice: the footer pass only ever opens
// what this run saved, a failed document is reported once and never done.
TEST_F(Batch, TheFooterPassWorksOnlyOnWhatTheHeaderPassSaved)
{
    struct HeaderEnd {
        const char* name;
        std::function<void(FakeWordScript&, FakeOptions&)> arrange;
        bool saved;
        int reports; // error reports and messages the document gets
    };
    const std::vector<HeaderEnd> ends = {
        { "saved", [](FakeWordScript&, FakeOptions&) {}, true, 0 },
        { "open failed", [](FakeWordScript& s, FakeOptions&) { s.fail(QStringLiteral("Open"), 1); }, false, 1 },
        { "protected",
            [](FakeWordScript& s, FakeOptions&) {
                s.protection = 2;
                s.unprotectLifts = false;
            },
            false, 1 },
        { "save failed", [](FakeWordScript& s, FakeOptions&) { s.fail(QStringLiteral("SaveAs"), 2); }, false, 1 },
        { "split refused",
            [](FakeWordScript& s, FakeOptions& o) {
                o.all = false;
                o.firstOnly = true;
                s.fail(QStringLiteral("DifferentFirstPage"), 1);
            },
            false, 1 },
        { "story cannot be cleared", [](FakeWordScript& s, FakeOptions&) { s.fail(QStringLiteral("Delete"), 1); },
            false, 1 },
    };
    enum class Save { NewFolder, FolderWithSameName, InPlace };
    for (const HeaderEnd& end : ends) {
        for (Save save : { Save::NewFolder, Save::FolderWithSameName, Save::InPlace }) {
            SCOPED_TRACE(std::string(end.name) + " / " + std::to_string(static_cast<int>(save)));
            QTemporaryDir in, outFolder;
            const QString doc = in.filePath(QStringLiteral("a.docx"));
            host.entries = QStringList { doc };
            host.outcomes.clear();
            host.opts = FakeOptions {};
            host.opts.folder = outFolder.path() + QStringLiteral("/");
            if (save == Save::InPlace) {
                host.opts.toFolder = false;
                host.opts.beside = true;
            }
            if (save == Save::FolderWithSameName) {
                QFile unrelated(outFolder.filePath(QStringLiteral("a.docx")));
                ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
            }
            script.calls.clear();
            script.failures.clear();
            script.protection = WordDocument::NoProtection;
            script.unprotectLifts = true;
            end.arrange(script, host.opts);
            run.PushButton7_Click();

            QStringList saved;
            for (const QString& call : script.calls) {
                if (call.startsWith(QStringLiteral("SaveAs "))) {
                    saved << call.mid(7);
                } else if (call.startsWith(QStringLiteral("Open ")) && call.mid(5) != doc) {
                    EXPECT_TRUE(saved.contains(call.mid(5)))
                        << "opened what the run never saved: " << call.toStdString();
                }
            }
            EXPECT_EQ(script.count(QStringLiteral("SeekView 10")), end.saved ? 1 : 0);
            ASSERT_EQ(host.outcomes.size(), 1u);
            EXPECT_EQ(
                host.outcomes[0].status, end.saved ? DocumentOutcome::Status::Done : DocumentOutcome::Status::Failed);
            EXPECT_EQ(host.outcomes[0].reason.isEmpty(), end.saved);
            EXPECT_EQ(ui.promptCount(), end.reports + 1); // and "Done."
            ui.clear();
        }
    }
}

TEST_F(Batch, SameNamedDocumentsNeverReplaceEachOtherOrAListedOriginal)
{
    const QString o = out.path();
    host.entries << QStringLiteral("/d/a.docx") << QStringLiteral("/e/a.docx") << o + QStringLiteral("/b.docx")
                 << QStringLiteral("/f/b.docx") << QStringLiteral("/d//a.docx");
    run.PushButton7_Click();
    EXPECT_EQ(ui.take().text,
        QStringLiteral("/e/a.docx was skipped: its result %1/a.docx would replace the result of "
                       "/d/a.docx.")
            .arg(o));
    EXPECT_EQ(ui.take().text,
        QStringLiteral("/f/b.docx was skipped: its result %1/b.docx would replace the listed "
                       "document %1/b.docx.")
            .arg(o));
    EXPECT_EQ(ui.take().text,
        QStringLiteral("/d//a.docx was skipped: it is the same file as /d/a.docx, already taken "
                       "in this run."));
    expectMessage(QStringLiteral("Done."));
    // The original in the output folder is its own result; nothing else is written over.
    EXPECT_EQ(script.calls.filter(QStringLiteral("SaveAs ")),
        (QStringList { "SaveAs " + o + "/a.docx", "SaveAs " + o + "/a.docx", "SaveAs " + o + "/b.docx",
            "SaveAs " + o + "/b.docx" }));
    ASSERT_EQ(host.outcomes.size(), 5u);
    EXPECT_EQ(host.outcomes[1].status, DocumentOutcome::Status::Skipped);
    EXPECT_EQ(host.outcomes[3].status, DocumentOutcome::Status::Skipped);
    EXPECT_EQ(host.outcomes[4].status, DocumentOutcome::Status::Skipped);
}

// Two runs of ours on one document at once would each keep only its own edit.
TEST_F(Batch, ADocumentAnotherRunWorksOnIsSkippedByName)
{
    // Paths of this test's own, so that tests running beside it never meet its lock.
    QTemporaryDir in;
    const QString a = in.filePath(QStringLiteral("a.docx"));
    host.entries << a << in.filePath(QStringLiteral("b.docx"));
    {
        const DocumentLock other(in.path() + QStringLiteral("//a.docx"));
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(DocumentLock(a, 0).held());
        run.PushButton7_Click();
    }
    EXPECT_EQ(ui.take().text, a + QStringLiteral(" was skipped: another run of Clerestine is working on it."));
    expectMessage(QStringLiteral("Done."));
    EXPECT_EQ(script.count(QStringLiteral("Open ") + a), 0);
    ASSERT_EQ(host.outcomes.size(), 2u);
    EXPECT_EQ(host.outcomes[0].status, DocumentOutcome::Status::Skipped);
    EXPECT_EQ(host.outcomes[1].status, DocumentOutcome::Status::Done);
    // Released with its holder, and nothing of it stays behind.
    QString lockFile;
    {
        const DocumentLock again(a, 0);
        EXPECT_TRUE(again.held());
        lockFile = again.lockPath();
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile));
}
}
