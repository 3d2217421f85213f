/*
 * Drives the main form's start-up through FormHarness and checks what it makes of stored settings:
 * the two check boxes, the four option buttons, the folder frame, the folder box's first value and
 * the error reports it raises. It also checks the home page draw and how closing ends the program.
 * Settings are written with WriteSetting before a form is built. ScriptedUserInteraction records
 * each message, prompt and ending, and the tests take them back in order with take(). The last
 * test builds Form1 directly to see where the window stands when each start-up report appears.
 */
#include "FormHarness.h"

#include "CheckBox.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "PathHelpers.h"
#include "Settings.h"
#include "TestSettings.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {
// One start-up scenario: the settings stored before the form is built, then the control states and
// reports the form must show. reportedSteps lists the step number each "Application Error" report
// must name, in the order the reports must come; the loop below takes one report per listed step.
struct StartCase {
    const char* name;
    std::map<QString, QString> stored;
    int check1, check2;
    bool option1, option2, option3, option4;
    bool frame3Enabled;
    std::vector<int> reportedSteps;
};

// Procedure name that the form's start-up reports carry, matched between "in " and " at line " in
// each report's text.
const QString kLoad = QStringLiteral("Halvexa2021/08/31.Form1.Form_Load");

std::vector<StartCase> startCases()
{
    // A value the form cannot use leaves its control at the default (Check1 and Check2 on, Option1
    // and Option3 chosen) and adds one report per bad key. "Remove Headers" feeds Check1 and
    // "Remove Footers" Check2. Truth values are read without regard to case, with -1 true and 0
    // false, as the third case shows. In these cases the frame is enabled exactly when Option3
    // ends up chosen.
    return {
        { "empty store", {}, 1, 1, true, false, true, false, true, {} },
        { "stored choices",
            { { "Remove Headers", "0" }, { "Option1", "False" }, { "Option2", "True" }, { "Option3", "False" },
                { "Option4", "True" } },
            0, 1, false, true, false, true, false, {} },
        { "truth values in any case and as numbers",
            { { "Option1", "fALSE" }, { "Option2", "-1" }, { "Option3", "true" }, { "Option4", "0" } }, 1, 1, false,
            true, true, false, true, {} },
        { "both of a pair false leaves no choice", { { "Option1", "0" }, { "Option2", "0" } }, 1, 1, false, false, true,
            false, true, {} },
        { "header box not a number", { { "Remove Headers", "x" } }, 1, 1, true, false, true, false, true, { 132 } },
        { "footer box not a number", { { "Remove Footers", "yes" }, { "Remove Headers", "0" } }, 0, 1, true, false,
            true, false, true, { 134 } },
        { "check box value out of range", { { "Remove Headers", "7" } }, 1, 1, true, false, true, false, true,
            { 132 } },
        { "page options not truth values", { { "Option1", "maybe" }, { "Option2", "" } }, 1, 1, true, false, true,
            false, true, { 136, 138 } },
        { "save option not a truth value keeps the frame enabled", { { "Option3", "x" }, { "Option4", "y" } }, 1, 1,
            true, false, true, false, true, { 142, 144 } },
    };
}

TEST(StartUp, StoredValuesGiveControlStatesAndReports)
{
    // Each case starts from a cleared store, so values written for one case cannot reach the next
    // form.
    for (const StartCase& c : startCases()) {
        SCOPED_TRACE(c.name);
        TestSettings::clear();
        for (const auto& [key, value] : c.stored)
            WriteSetting(key, value);
        FormHarness h;
        OptionsPanel& o = *h.start().options();

        EXPECT_EQ(o.Check1->value(), c.check1);
        EXPECT_EQ(o.Check2->value(), c.check2);
        EXPECT_EQ(o.Option1->value(), c.option1);
        EXPECT_EQ(o.Option2->value(), c.option2);
        EXPECT_EQ(o.Option3->value(), c.option3);
        EXPECT_EQ(o.Option4->value(), c.option4);
        // The folder box and its button are expected to follow the frame's enabled state.
        EXPECT_EQ(o.Frame3->isEnabled(), c.frame3Enabled);
        EXPECT_EQ(o.Text1->isEnabled(), c.frame3Enabled);
        EXPECT_EQ(o.PushButton4->isEnabled(), c.frame3Enabled);
        // Reports are taken in the listed order, so the second listed step must belong to the
        // second report shown. The "\r\r" after the number keeps step 13 from matching inside step
        // 132.
        for (int step : c.reportedSteps) {
            const auto report = h.ui.take();
            EXPECT_EQ(report.title, QStringLiteral("Application Error"));
            EXPECT_TRUE(report.text.contains(QStringLiteral("\r\nin ") + kLoad + QStringLiteral(" at line ")
                + QString::number(step) + QStringLiteral("\r\r")))
                << report.text.toStdString();
        }
    }
}

// The test writes no settings before start. The form then fills the folder box with the desktop
// folder, ending in a slash, writes only Text1 back and leaves the six choice keys unstored.
TEST(StartUp, FirstStartStoresTheDesktopFolderAndNothingElse)
{
    FormHarness h;
    OptionsPanel& o = *h.start().options();
    EXPECT_EQ(o.Text1->text(), DesktopFolder());
    EXPECT_TRUE(o.Text1->text().endsWith(QLatin1Char('/')));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Text1")), DesktopFolder());
    for (const char* key : { "Remove Headers", "Remove Footers", "Option1", "Option2", "Option3", "Option4" })
        EXPECT_FALSE(TestSettings::has(QLatin1String(key))) << key;
}

// A stored empty folder is shown empty rather than replaced by the desktop folder, so only an
// absent key gets the desktop default.
TEST(StartUp, StoredFolderIsShownAsTyped)
{
    WriteSetting(QStringLiteral("Text1"), QStringLiteral("/srv/out"));
    FormHarness h;
    EXPECT_EQ(h.start().options()->Text1->text(), QStringLiteral("/srv/out"));
    WriteSetting(QStringLiteral("Text1"), QString());
    FormHarness empty;
    EXPECT_EQ(empty.start().options()->Text1->text(), QString());
}

TEST(StartUp, MissingDesktopIsReportedAndLeavesTheFolderBoxEmpty)
{
    // Every special-folder lookup answers with an empty string here, so no desktop folder is
    // found. The lookup is put back straight after start so the replacement does not outlast this
    // form.
    SetSpecialFolderLookupForTesting([](int) { return QString(); });
    FormHarness h;
    OptionsPanel& o = *h.start().options();
    SetSpecialFolderLookupForTesting(nullptr);
    // The failed lookup gives a report at step 140, and the folder box stays empty with no Text1
    // stored.
    EXPECT_TRUE(h.ui.take().text.contains(QStringLiteral(" at line 140\r")));
    EXPECT_EQ(o.Text1->text(), QString());
    EXPECT_FALSE(TestSettings::has(QStringLiteral("Text1")));
}

// start(draw) hands the form its draw. Only 7 opens the home page, as an OpenInDesktop request
// carrying Form1::homePageAddress(); 1, 6, 8 and 100 leave no prompt at all.
TEST(StartUp, HomePageOpensOnlyOnTheDrawOfSeven)
{
    for (int draw : { 1, 6, 8, 100 }) {
        FormHarness h;
        h.start(draw);
        EXPECT_FALSE(h.ui.hasPrompts()) << draw;
    }
    FormHarness h;
    h.start(7);
    const auto opened = h.ui.take();
    EXPECT_EQ(opened.kind, ScriptedUserInteraction::Kind::OpenInDesktop);
    EXPECT_EQ(opened.text, Form1::homePageAddress());
}

TEST(StartUp, ClosingTheWindowEndsTheProgramAtOnce)
{
    FormHarness h;
    Form1& form = h.start();
    form.show();
    form.close();
    // close() must end the program at once, recorded as an EndApplication.
    EXPECT_EQ(h.ui.take().kind, ScriptedUserInteraction::Kind::EndApplication);
}
}

namespace {
// Notes where the window stood when each message was shown.
class WhereReportsStand : public ScriptedUserInteraction {
public:
    // One rectangle per message, in the order shown; an empty QRect marks a message shown with no
    // owner window.
    QList<QRect> ownerPlaces;

protected:
    // Records the owner's geometry first, then lets the scripted base give its usual answer.
    Answer showMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) override
    {
        ownerPlaces << (owner() ? owner()->geometry() : QRect());
        return ScriptedUserInteraction::showMessage(text, title, buttons, icon);
    }
};

// Stores a header value that is not a number and scripts the engine's Create to fail, so the Form1
// constructor raises two reports. Both must find the window already at 536 by 529, centred on the
// primary screen's available area. So the form sizes and centres itself before its first report.
TEST(StartUp, ReportsOfTheStartUpStandOverTheCentredWindow)
{
    FakeWordRegistration word;
    WhereReportsStand ui;
    TestSettings::clear();
    WriteSetting(QStringLiteral("Remove Headers"), QStringLiteral("several"));
    word.script().fail(QStringLiteral("Create"));
    QTemporaryDir appFolder;
    Form1 form(Form1Environment { ui, appFolder.path(), [] { return 1; } });
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(ui.ownerPlaces.size(), 2); // the report of the stored value, the engine's message
    for (const QRect& place : ui.ownerPlaces) {
        EXPECT_EQ(place.size(), QSize(536, 529));
        EXPECT_EQ(place.center(), screen.center());
    }
    // The form's place after construction is the one the first report saw, so nothing later in
    // start-up moves it.
    EXPECT_EQ(form.geometry(), ui.ownerPlaces.first());
    // The two reports are taken and dropped; what follows them must be the program's end.
    ui.take();
    ui.take();
    EXPECT_EQ(ui.take().kind, ScriptedUserInteraction::Kind::EndApplication);
}
}
