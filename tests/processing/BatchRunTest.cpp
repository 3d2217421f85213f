#include "BatchHost.h"
#include "BatchRun.h"
#include "FakeOptions.h"
#include "FakeWord.h"
#include "ScriptedUserInteraction.h"

#include "Failure.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
// The window as the run sees it, recording what it shows.
struct FakeHost : BatchHost {
    ScriptedUserInteraction& m_ui;
    FakeOptions opts;
    QStringList entries;
    QStringList shown;                 // "value 33", "text Processing: a.docx", "busy", "idle"
    std::function<void()> onEvents;    // what the user does while events run

    explicit FakeHost(ScriptedUserInteraction& ui) : m_ui(ui) {}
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
};

struct Batch : testing::Test {
    FakeWordRegistration word;
    FakeWordScript& script = word.script();
    ScriptedUserInteraction ui;
    FakeHost host{ui};
    BatchRun run{host};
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
    host.opts.beside = true;       // then the folder text does not matter
    ui.answer(UserInteraction::Answer::No);
    run.PushButton7_Click();       // declined: nothing more is said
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
    EXPECT_EQ(opened, (QStringList{"Open /d/a.docx", "SaveAs " + o + "/a.docx", "Open " + o + "/a.docx",
                                   "SaveAs " + o + "/a.docx", "Open /e/b.docx", "SaveAs " + o + "/b.docx",
                                   "Open " + o + "/b.docx", "SaveAs " + o + "/b.docx", "Open /f/c.docx",
                                   "SaveAs " + o + "/c.docx", "Open " + o + "/c.docx", "SaveAs " + o + "/c.docx"}));
    EXPECT_EQ(host.shown, (QStringList{"value 33", "text Processing: a.docx", "busy", "busy", "value 66",
                                       "text Processing: b.docx", "busy", "busy", "value 100",
                                       "text Processing: c.docx", "busy", "busy", "idle", "value 0",
                                       "text Progress Bar"}));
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
            host.entries << QStringLiteral("/late/added.docx");   // not taken by this run
            run.PushButton7_Click();                                // a second start returns at once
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
    script.fail(QStringLiteral("SaveAs"), 1);   // a.docx: passed up from the header pass
    host.onEvents = [&] {
        if (host.entries.size() == 3 && script.count(QStringLiteral("Open")) == 1)
            host.entries.removeLast();         // the list shrinks under the run
    };
    run.PushButton7_Click();
    const auto first = ui.take();
    EXPECT_TRUE(first.text.contains(QStringLiteral("in Halvexa2021/08/31.Form1.PushButton7_Click at line 126\r")));
    const auto second = ui.take();
    EXPECT_TRUE(second.text.contains(QStringLiteral("in Halvexa2021/08/31.Form1.PushButton7_Click at line 114\r")));
    expectMessage(QStringLiteral("Done."));
    // The missing third entry keeps the previous path, so b.docx is processed again.
    EXPECT_EQ(script.count(QStringLiteral("Open /d/b.docx")), 2);
    EXPECT_FALSE(run.RunInProgress());
}
}
