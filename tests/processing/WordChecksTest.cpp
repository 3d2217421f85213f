/*
 * Checks the checks in WordChecks against FakeWord: creating and quitting an instance, detecting a
 * running word processor, warning before going on, and lifting or reporting document protection.
 * ScriptedUserInteraction records each prompt and end request and returns queued answers. Each
 * test queues answers, runs a check, then takes the prompts in order and compares their title,
 * text, icon and buttons.
 */
#include "WordChecks.h"
#include "FakeWord.h"
#include "ScriptedUserInteraction.h"

#include <gtest/gtest.h>

namespace {
struct WordChecks : testing::Test {
    FakeWordRegistration word;
    FakeWordScript& script = word.script();
    ScriptedUserInteraction ui;
    // Prompt titles in these tests come from this application title.
    void SetUp() override { ui.setApplicationTitle(QStringLiteral("Clerestine")); }
};

TEST_F(WordChecks, InstanceCheckQuitsWhatItCreatedAndIgnoresAFailingQuit)
{
    // The first run has nothing failing and the second has Quit failing. The call sequence is the
    // same both times and the program is not asked to end.
    CheckWordInstance(ui);
    EXPECT_EQ(script.calls, (QStringList { "Create", "Quit" }));
    script.calls.clear();
    script.fail(QStringLiteral("Quit"));
    CheckWordInstance(ui);
    EXPECT_EQ(script.calls, (QStringList { "Create", "Quit" }));
    EXPECT_EQ(ui.endRequests(), 0);
}

TEST_F(WordChecks, NoInstanceTellsTheFiveLinesAndEndsTheProgram)
{
    // When Create fails, the check shows a single OK prompt and then asks the application to end.
    script.fail(QStringLiteral("Create"));
    CheckWordInstance(ui);
    const auto p = ui.take();
    EXPECT_EQ(p.title, QStringLiteral("Clerestine"));
    EXPECT_EQ(p.icon, UserInteraction::Icon::None);
    EXPECT_EQ(p.buttons, UserInteraction::Buttons::Ok);
    // Paragraphs are separated by two CR LF pairs; the first states the error and the other four
    // start with "1. " to "4. ".
    const QStringList parts = p.text.split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0], QStringLiteral("Error 842001. Clerestine's document engine could not be started."));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(parts[i].startsWith(QString::number(i) + QStringLiteral(". "))) << i;
    // What it asks of the user holds here: nothing about Word's own editions or Windows.
    EXPECT_FALSE(p.text.contains(QStringLiteral("Starter")));
    EXPECT_TRUE(parts[3].contains(QStringLiteral("LibreOffice")));
    // The end request is recorded after the prompt, so it is the second item taken.
    EXPECT_EQ(ui.take().kind, ScriptedUserInteraction::Kind::EndApplication);
}

TEST_F(WordChecks, RunningInstanceCountsOnlyUnderItsName)
{
    // Nothing is running by default. When something is running, only the exact expected name
    // counts, so a similar name returns false.
    EXPECT_FALSE(IsWordRunning());
    script.running = true;
    EXPECT_TRUE(IsWordRunning());
    script.runningName = QStringLiteral("Microsoft Word 2");
    EXPECT_FALSE(IsWordRunning());
}

TEST_F(WordChecks, WarningAsksOnlyWhenOneRunsAndYesGoesOn)
{
    // With nothing running, no prompt is shown and the result is false.
    EXPECT_FALSE(WarnIfWordOpen(ui));
    EXPECT_FALSE(ui.hasPrompts());

    script.running = true;
    ui.answer(UserInteraction::Answer::Yes);
    // Answering Yes still returns false, even though the prompt was shown.
    EXPECT_FALSE(WarnIfWordOpen(ui));
    const auto p = ui.take();
    EXPECT_EQ(p.buttons, UserInteraction::Buttons::YesNo);
    EXPECT_EQ(p.title, QStringLiteral("Clerestine"));
    EXPECT_EQ(p.text,
        QStringLiteral("A word processor may be open. It is recommended that you close it first."
                       "\r\n\r\nWould you like to proceed anyway?"));
    ui.answer(UserInteraction::Answer::No);
    // Answering No makes the check return true.
    EXPECT_TRUE(WarnIfWordOpen(ui));
    ui.take();
}

TEST_F(WordChecks, WarningNamesTheProgramItsProcessAndHowToEndItHere)
{
    // Each program name maps to a display name. The warning shows that name, the process name, its
    // pid and a kill command with the same pid.
    struct Case {
        QString program;
        qint64 pid;
        QString text;
    } cases[] = {
        { QStringLiteral("soffice.bin"), 4242,
            QStringLiteral("LibreOffice may be open (soffice.bin, process 4242). It is recommended that you close "
                           "LibreOffice first. Close its windows, or end it with \"kill 4242\" if necessary.") },
        { QStringLiteral("lowriter"), 17,
            QStringLiteral(
                "LibreOffice may be open (lowriter, process 17). It is recommended that you close LibreOffice "
                "first. Close its windows, or end it with \"kill 17\" if necessary.") },
        { QStringLiteral("abiword"), 99999,
            QStringLiteral("AbiWord may be open (abiword, process 99999). It is recommended that you close AbiWord "
                           "first. Close its windows, or end it with \"kill 99999\" if necessary.") },
        { QStringLiteral("calligrawords"), 5,
            QStringLiteral("Calligra Words may be open (calligrawords, process 5). It is recommended that you close "
                           "Calligra Words first. Close its windows, or end it with \"kill 5\" if necessary.") },
    };
    script.running = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.program));
        script.runningProgram = c.program;
        script.runningPid = c.pid;
        // An answer is queued before each case because the prompt consumes it.
        ui.answer(UserInteraction::Answer::No);
        EXPECT_TRUE(WarnIfWordOpen(ui));
        const auto p = ui.take();
        EXPECT_EQ(p.buttons, UserInteraction::Buttons::YesNo);
        EXPECT_EQ(p.icon, UserInteraction::Icon::None);
        EXPECT_EQ(p.text, c.text + QStringLiteral("\r\n\r\nWould you like to proceed anyway?"));
        // None of this platform-specific advice may appear in the text.
        for (const char* windows : { "Ctrl+Alt+Del", "Task Manager", "WINWORD" })
            EXPECT_FALSE(p.text.contains(QLatin1String(windows))) << windows;
    }
}

TEST_F(WordChecks, ProtectionIsLiftedWhereItCanBeAndReportedWhereNot)
{
    // protection and lifts set the script's protection value and whether Unprotect removes it.
    // failing names a member made to fail. result is what CheckProtection returns: true when the
    // document is to be left alone.
    struct Case {
        const char* name;
        int protection;
        bool lifts;
        QString failing;
        bool document;
        bool result;
        bool message;
        bool unprotectTried;
    } cases[] = {
        { "unprotected", -1, true, {}, true, false, false, false },
        { "lifted without a password", 3, true, {}, true, false, false, true },
        { "password kept", 2, false, {}, true, true, true, true },
        { "type unreadable counts as protected", -1, true, QStringLiteral("ProtectionType"), true, true, true, true },
        { "name unreadable skips the message", 0, false, QStringLiteral("Name"), true, true, false, true },
        { "no document", -1, true, {}, false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.calls.clear();
        script.failures.clear();
        script.protection = c.protection;
        script.unprotectLifts = c.lifts;
        if (!c.failing.isEmpty())
            script.fail(c.failing);
        std::shared_ptr<WordDocument> doc;
        if (c.document) {
            // A document is opened only when the case has one; otherwise doc stays null, and the
            // check returns true without trying Unprotect.
            auto app = CreateObject<WordApplication>(kWordClass);
            doc = app->DocumentsOpen(QStringLiteral("/docs/report.docx"));
        }
        EXPECT_EQ(CheckProtection(ui, doc), c.result);
        // Unprotect is tried at most once per case; the message is shown only when protection
        // stays and the document's name can be read.
        EXPECT_EQ(script.count(QStringLiteral("Unprotect")), c.unprotectTried ? 1 : 0);
        if (c.message) {
            const auto p = ui.take();
            EXPECT_EQ(p.text, QStringLiteral("report.docx is protected. \r\n\r\nPlease remove read-only protection"));
            EXPECT_EQ(p.icon, UserInteraction::Icon::None);
        }
        // No case leaves a prompt beyond the one taken above.
        EXPECT_FALSE(ui.hasPrompts());
    }
}
}
