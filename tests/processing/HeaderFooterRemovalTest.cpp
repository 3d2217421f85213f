/*
 * Checks the header and footer removal procedures against FakeWord, a scripted application that
 * records each member call in script.calls and can be told to fail chosen members. Each test sets
 * FakeOptions and runs ClearHeaderFromFile or ClearFooterFromFile on a made-up path. It then
 * compares the recorded call sequence, the PassResult and the prompts left in
 * ScriptedUserInteraction. reportedSteps drains every prompt and extracts the step number each
 * error report names, so a test can assert where a procedure stopped.
 */
#include "HeaderFooterRemoval.h"
#include "FakeOptions.h"
#include "FakeWord.h"
#include "RemovalContext.h"
#include "ScriptedUserInteraction.h"

#include "Failure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Removal : testing::Test {
    FakeWordRegistration word;
    // A reference into the registration's script, so it must be declared after word.
    FakeWordScript& script = word.script();
    ScriptedUserInteraction ui;
    FakeOptions options;
    RemovalContext context { ui, options };

    // The trailing slash does not double up: the header pass saves to /out/a.docx, so folder and
    // file name are joined with one separator.
    void SetUp() override { options.folder = QStringLiteral("/out/"); }

    // Takes every pending prompt, each of which must be an Application Error holding the marker
    // for procedure. It returns the step numbers in prompt order and leaves no prompts behind. For
    // example, text containing the marker followed by "124\r..." yields 124.
    std::vector<int> reportedSteps(const QString& procedure)
    {
        std::vector<int> steps;
        while (ui.hasPrompts()) {
            const auto p = ui.take();
            EXPECT_EQ(p.title, QStringLiteral("Application Error")) << p.text.toStdString();
            const QString marker
                = QStringLiteral("in Halvexa2021/08/31.Word1.") + procedure + QStringLiteral(" at line ");
            const int at = p.text.indexOf(marker);
            EXPECT_GE(at, 0) << p.text.toStdString();
            // section keeps the text up to the first carriage return and toInt parses it, so text
            // with no number gives 0.
            steps.push_back(p.text.mid(at + marker.size()).section(QLatin1Char('\r'), 0, 0).toInt());
        }
        return steps;
    }
};

TEST_F(Removal, AllPagesWalksEveryStoryThenSavesIntoTheFolder)
{
    ClearHeaderFromFile(QStringLiteral("/in/a.docx"), context);
    // The default script has three stories, each visited with WholeStory, Delete and
    // NextHeaderFooter, and the third step ends the walk. The view type is read before it is
    // changed, and alerts are turned off just before the save.
    EXPECT_EQ(script.calls,
        (QStringList { "Create", "Open /in/a.docx", "ProtectionType", "ProtectionType", "ViewType", "SetViewType 3",
            "SeekView 9", "WholeStory", "Delete", "NextHeaderFooter", "WholeStory", "Delete", "NextHeaderFooter",
            "WholeStory", "Delete", "NextHeaderFooter", "SeekView 0", "SetViewType 1", "DisplayAlerts False",
            "SaveAs /out/a.docx", "Quit" }));
    EXPECT_FALSE(ui.hasPrompts());
}

TEST_F(Removal, FooterTwinSeeksFootersAndLeavesTheBodyTwice)
{
    options.all = false;
    options.firstOnly = true;
    options.toFolder = false;
    options.beside = true;
    // The doubled slash reaches Open unchanged but is collapsed in the save path. With the first
    // page only, one story is emptied after DifferentFirstPage is set, and SeekView 0 is called
    // twice.
    ClearFooterFromFile(QStringLiteral("/in//b.docx"), context);
    EXPECT_EQ(script.calls,
        (QStringList { "Create", "Open /in//b.docx", "ProtectionType", "ProtectionType", "ViewType", "SetViewType 3",
            "SeekView 10", "DifferentFirstPage True", "WholeStory", "Delete", "NextHeaderFooter", "SeekView 0",
            "SeekView 0", "SetViewType 1", "DisplayAlerts False", "SaveAs /in/b.docx", "Quit" }));
}

TEST_F(Removal, WalkEmptiesEveryStoryWhateverTheirNumber)
{
    // With 5000 stories, each story gets exactly one Delete and a single save follows, so the walk
    // has no fixed cap.
    script.stories = 5000;
    const PassResult result = ClearHeaderFromFile(QStringLiteral("/in/a.docx"), context);
    EXPECT_EQ(script.count(QStringLiteral("Delete")), 5000);
    EXPECT_EQ(script.count(QStringLiteral("SaveAs /out/a.docx")), 1);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.outputPath, QStringLiteral("/out/a.docx"));
    EXPECT_TRUE(result.failure.isEmpty());
}

TEST_F(Removal, NeitherPageChoiceRewritesNothing)
{
    // With both all and firstOnly false, the procedure reports step 124 and quits without
    // selecting any story.
    options.all = false;
    const PassResult result = ClearHeaderFromFile(QStringLiteral("/in/a.docx"), context);
    EXPECT_EQ(script.count(QStringLiteral("Delete")), 0);
    EXPECT_EQ(script.count(QStringLiteral("SaveAs")), 0);
    EXPECT_EQ(script.calls.last(), QStringLiteral("Quit"));
    EXPECT_EQ(reportedSteps(QStringLiteral("ClearHeaderFromFile")), std::vector<int> { 124 });
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("a.docx was left as it is")));
}

TEST_F(Removal, WithoutASaveChoiceTheSaveIsAskedForAnEmptyPath)
{
    // With neither save option set, SaveAs is still called, with an empty path.
    options.toFolder = false;
    ClearHeaderFromFile(QStringLiteral("/in/a.docx"), context);
    EXPECT_TRUE(script.calls.contains(QStringLiteral("SaveAs ")));
}

// Selects the page options a failure case sets; Neither clears both all and firstOnly.
enum class Pages { All, FirstOnly, Neither };

struct FailureCase {
    const char* name;
    bool footer;
    Pages pages;
    // A member name and how many calls of it fail, as passed to script.fail; a negative count
    // fails every call.
    std::vector<std::pair<QString, int>> failures;
    std::vector<int> reports;
    // True when the procedure throws Failure to the caller instead of reporting it to the user.
    bool passedUp;
    int saves; // SaveAs calls that went through
    int quits;
};

TEST_F(Removal, FailuresAreReportedOrPassedUpByRegime)
{
    // The walk's normal end is no failure, so a clean removal earns one more try of the finish;
    // a story that cannot be selected, emptied or stepped past is reported and nothing is saved.
    const std::vector<FailureCase> cases = {
        { "no instance: three reports, nothing saved", false, Pages::All, { { "Create", -1 } }, { 100, 102, 150 },
            false, 0, 0 },
        { "footer, no instance: its Quit is two steps later than the header's", true, Pages::All, { { "Create", -1 } },
            { 100, 102, 152 }, false, 0, 0 },
        { "document does not open", false, Pages::All, { { "Open", -1 } }, { 102 }, false, 0, 1 },
        { "view type unreadable before the removal", false, Pages::All, { { "ViewType", -1 } }, { 106 }, false, 1, 1 },
        { "first page cannot be set apart: nothing deleted or saved", false, Pages::FirstOnly,
            { { "DifferentFirstPage", -1 } }, { 126 }, false, 0, 1 },
        { "neither page option: nothing saved", true, Pages::Neither, {}, { 124 }, false, 0, 1 },
        { "story cannot be selected", true, Pages::All, { { "WholeStory", 1 } }, { 116 }, false, 0, 1 },
        { "second story cannot be emptied", false, Pages::All, { { "Delete", 2 } }, { 118 }, false, 0, 1 },
        { "walk cannot step on", false, Pages::All, { { "NextHeaderFooter", 1 } }, { 120 }, false, 0, 1 },
        { "first page story cannot be emptied", false, Pages::FirstOnly, { { "Delete", 1 } }, { 130 }, false, 0, 1 },
        { "walk ended, save fails once: finish again", false, Pages::All, { { "SaveAs", 1 } }, {}, false, 1, 1 },
        { "walk ended, save fails twice: passed up", true, Pages::All, { { "SaveAs", 2 } }, {}, true, 0, 0 },
        { "walk ended, alerts fail for good: passed up", false, Pages::All, { { "DisplayAlerts", -1 } }, {}, true, 0,
            0 },
        { "clean first page, save fails once: finish again", false, Pages::FirstOnly, { { "SaveAs", 1 } }, {}, false, 1,
            1 },
        { "clean first page, save fails twice: passed up", true, Pages::FirstOnly, { { "SaveAs", 2 } }, {}, true, 0,
            0 },
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's script persists across cases, so its calls and failures are cleared each
        // time; prompts are emptied by reportedSteps at the end of each case.
        script.calls.clear();
        script.failures.clear();
        for (const auto& [member, times] : c.failures)
            script.fail(member, times);
        options.all = c.pages == Pages::All;
        options.firstOnly = c.pages == Pages::FirstOnly;
        bool passedUp = false;
        PassResult result;
        try {
            if (c.footer)
                ClearFooterFromFile(QStringLiteral("/in/a.docx"), context, &result);
            else
                ClearHeaderFromFile(QStringLiteral("/in/a.docx"), context, &result);
        } catch (const Failure&) {
            passedUp = true;
        }
        EXPECT_EQ(passedUp, c.passedUp);
        // Only a save that went through, with nothing reported, counts.
        EXPECT_EQ(result.saved, c.saves == 1);
        EXPECT_EQ(result.failure.isEmpty(), c.reports.empty());
        EXPECT_EQ(
            reportedSteps(c.footer ? QStringLiteral("ClearFooterFromFile") : QStringLiteral("ClearHeaderFromFile")),
            c.reports);
        const int saveCalls = script.count(QStringLiteral("SaveAs"));
        int saveFailures = 0;
        for (const auto& [member, times] : c.failures)
            if (member == QStringLiteral("SaveAs"))
                saveFailures = times < 0 ? saveCalls : times;
        EXPECT_EQ(saveCalls - saveFailures, c.saves);
        EXPECT_EQ(script.count(QStringLiteral("Quit")), c.quits);
    }
}

TEST_F(Removal, ProtectedDocumentIsLeftAloneAndWordQuit)
{
    // A nonzero protection that Unprotect does not lift: the file is reported by name, nothing is
    // emptied or saved, and the application is still quit.
    script.protection = 3;
    script.unprotectLifts = false;
    const PassResult result = ClearHeaderFromFile(QStringLiteral("/in/locked.docx"), context);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.failure, QStringLiteral("locked.docx is protected"));
    EXPECT_EQ(ui.take().text, QStringLiteral("locked.docx is protected. \r\n\r\nPlease remove read-only protection"));
    EXPECT_EQ(script.count(QStringLiteral("Delete")), 0);
    EXPECT_EQ(script.count(QStringLiteral("SaveAs")), 0);
    EXPECT_EQ(script.calls.last(), QStringLiteral("Quit"));
}
// A document that cannot keep its page numbers empties nothing and saves nothing when asked to.
TEST_F(Removal, KeepingPageNumbersWhereTheyCannotBeKeptRemovesNothing)
{
    // The stop is reported at the same step as a story that cannot be selected.
    options.keepNumbers = true;
    const PassResult result = ClearFooterFromFile(QStringLiteral("/in/a.docx"), context);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("cannot keep its page numbers"))) << qPrintable(result.failure);
    EXPECT_EQ(script.count(QStringLiteral("Delete")), 0);
    EXPECT_EQ(script.count(QStringLiteral("SaveAs")), 0);
    EXPECT_EQ(reportedSteps(QStringLiteral("ClearFooterFromFile")), std::vector<int>({ 116 }));
}
}
