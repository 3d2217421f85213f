/*
 * Checks the text and the display of error reports and how StepTrap runs guarded steps.
 * ErrorReportText builds the message, ShowErrorReport shows it through a scripted user interaction
 * whose prompts the tests take in order, and StepTrap wraps each step or test with a line number,
 * reporting a thrown Failure or standard exception and carrying on.
 */
#include "ErrorReport.h"
#include "ScriptedUserInteraction.h"
#include "StepTrap.h"

#include "Failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
const QString kLabel = QStringLiteral("Halvexa2021/08/31.Form1.Form_Load");

TEST(ErrorReport, TextIsExactlyAsDesigned)
{
    // The message and location are joined by "\r\n", the location and the request by a bare
    // "\r\r"; the comparison is exact.
    const QString expected = QStringLiteral("Type mismatch\r\nin Halvexa2021/08/31.Form1.Form_Load at line 140\r\r"
                                            "Please email screenshot of this message to ")
        + QLatin1String(kSupportAddress);
    EXPECT_EQ(ErrorReportText(QStringLiteral("Type mismatch"), kLabel, 140), expected);
}

TEST(ErrorReport, ShownAsWarningWithOkAndItsOwnTitle)
{
    ScriptedUserInteraction ui;
    // An application title is set so the check below shows that the report uses a title of its own
    // instead.
    ui.setApplicationTitle(QStringLiteral("Clerestine"));
    ShowErrorReport(ui, QStringLiteral("Path not found"), kLabel, 100);
    const auto p = ui.take();
    EXPECT_EQ(p.title, QStringLiteral("Application Error"));
    EXPECT_EQ(p.icon, UserInteraction::Icon::Warning);
    EXPECT_EQ(p.buttons, UserInteraction::Buttons::Ok);
    EXPECT_TRUE(p.text.endsWith(
        QStringLiteral(
            "\r\nin Halvexa2021/08/31.Form1.Form_Load at line 100\r\rPlease email screenshot of this message to ")
        + QLatin1String(kSupportAddress)));
}

TEST(StepTrap, ReportsEachFailingStepAndGoesOn)
{
    ScriptedUserInteraction ui;
    StepTrap trap(ui, kLabel);
    int value = 0;
    bool lastRan = false;
    // Both a Failure and a std::runtime_error are caught, later steps still run, and the prompts
    // queue in step order, which the two take() calls rely on.
    trap.step(100, [&] { throw Failure(QStringLiteral("first")); });
    trap.step(102, [&] { throw std::runtime_error("second"); });
    trap.step(104, [&] { value = 5; });
    trap.step(106, [&] { lastRan = true; });

    EXPECT_EQ(value, 5);
    EXPECT_TRUE(lastRan);
    EXPECT_TRUE(ui.take().text.startsWith(QStringLiteral("first\r\nin ") + kLabel + QStringLiteral(" at line 100\r")));
    EXPECT_TRUE(ui.take().text.startsWith(QStringLiteral("second\r\nin ") + kLabel + QStringLiteral(" at line 102\r")));
}

TEST(StepTrap, FailingTestEntersWhatItGuards)
{
    ScriptedUserInteraction ui;
    StepTrap trap(ui, kLabel);
    // A test that throws counts as true, so the guarded branch is entered; a test returning false
    // reports nothing, leaving one prompt queued.
    EXPECT_TRUE(trap.test(146, [&]() -> bool { throw Failure(QStringLiteral("Object required")); }));
    EXPECT_FALSE(trap.test(148, [] { return false; }));
    EXPECT_TRUE(ui.take().text.contains(QStringLiteral(" at line 146\r")));
}

// A procedure without an error report of its own (a drop) walks on past failures in silence.
TEST(StepTrap, ASilentTrapGoesOnAndShowsNothing)
{
    ScriptedUserInteraction ui;
    // The silent trap keeps the step and test behaviour but queues no prompt, even for a direct
    // report() call.
    StepTrap trap = StepTrap::silent(ui);
    bool lastRan = false;
    trap.step(122, [] { throw Failure(QStringLiteral("Path not found"), Failure::PathNotFound); });
    EXPECT_TRUE(trap.test(132, []() -> bool { throw std::runtime_error("gone"); }));
    trap.report(QStringLiteral("asked directly"), 134);
    trap.step(136, [&] { lastRan = true; });
    EXPECT_TRUE(lastRan);
    EXPECT_FALSE(ui.hasPrompts());
}
}
