/*
 * Tests the folder walk GetSubDirectories2016, which grows a list of start folders in place, and
 * AddAllFilesInFolder, which reports matching files through a callback. The helpers build real
 * trees in a temporary folder and put the expected lists in the walk's own form, each entry ending
 * in "/". Folder attributes are presented through ScopedAttributes, listing failures through a
 * registered fake file system object, and a missing component through ScopedComponent. Reports go
 * to a ScriptedUserInteraction, from which the tests take them in the order they were made.
 */
#include "FolderScan.h"

#include "AddAllFilesInFolder.h"
#include "StepTrap.h"

#include "Failure.h"
#include "FakeFileSystemObject.h"
#include "ScopedAttributes.h"
#include "ScopedComponent.h"
#include "ScriptedUserInteraction.h"
#include "TestTree.h"

namespace {
// A with B and C; B holds D, C holds E and F; D holds G.
void makeSevenFolders(const TestTree& t)
{
    // makeFolder creates every folder on the way, so these three paths make all seven folders A,
    // B, C, D, E, F and G.
    for (const char* f : { "A/B/D/G", "A/C/E", "A/C/F" })
        t.makeFolder(QString::fromUtf8(f));
}

// The list is taken by value and grown by the walk in place, so the caller's start list stays
// unchanged and the returned list holds the start folders followed by what was found.
QStringList walk(ScriptedUserInteraction& ui, QStringList folders, bool recurse = true)
{
    GetSubDirectories2016(ui, folders, recurse);
    return folders;
}

// Builds an expected list in the walk's form, so "A/B" becomes the tree's root plus "/A/B/".
QStringList under(const TestTree& t, std::initializer_list<const char*> relative)
{
    QStringList out;
    for (const char* r : relative)
        out << t.folder(QString::fromUtf8(r));
    return out;
}

TEST(FolderScan, WalksLevelByLevelGroupedByParent)
{
    ScriptedUserInteraction ui;
    TestTree t;
    makeSevenFolders(t);
    // The walk goes level by level and keeps children under their parent's order: A first, then B
    // and C, then D before E and F because B precedes C, and G last. With recursion off, only the
    // first level below the start is added.
    EXPECT_EQ(walk(ui, { t.folder("A") }), under(t, { "A", "A/B", "A/C", "A/B/D", "A/C/E", "A/C/F", "A/B/D/G" }));
    EXPECT_EQ(walk(ui, { t.folder("A") }, false), under(t, { "A", "A/B", "A/C" }));
    EXPECT_EQ(walk(ui, { t.folder("A/B/D/G") }), under(t, { "A/B/D/G" }));
    // Earlier entries stay in front, and a folder gone meanwhile is passed by quietly.
    EXPECT_EQ(walk(ui, { t.folder("gone"), t.folder("A/C") }),
        (QStringList { t.folder("gone") } + under(t, { "A/C", "A/C/E", "A/C/F" })));
}

// Folders presented with the values 22 and 1046 are dropped together with everything below them,
// while 54 and a plain dot-name are kept; the values come only from the ScopedAttributes hook.
TEST(FolderScan, LeavesOutExactlyTheHiddenSystemFolders)
{
    ScriptedUserInteraction ui;
    TestTree t;
    for (const char* f : { "A/sys/in", "A/sysLink/in", "A/sysArchive/in", "A/.dotted/in" })
        t.makeFolder(QString::fromUtf8(f));
    ScopedAttributes present(
        { { t.path("A/sys"), 22 }, { t.path("A/sysLink"), 1046 }, { t.path("A/sysArchive"), 54 } });
    EXPECT_EQ(
        walk(ui, { t.folder("A") }), under(t, { "A", "A/.dotted", "A/sysArchive", "A/.dotted/in", "A/sysArchive/in" }));

    // A start folder that is itself one stays, with nothing beneath it.
    EXPECT_EQ(walk(ui, { t.folder("A/sys") }), under(t, { "A/sys" }));
}

// The root "/" is presented with 22, a value that drops any other folder, yet it stays first and
// its children are still listed.
TEST(FolderScan, TheRootPassesWhateverItsAttributes)
{
    ScriptedUserInteraction ui;
    TestTree t;
    ScopedAttributes present({ { QStringLiteral("/"), 22 } });
    // The first component of the temporary root with slashes around it, so a root "/tmp/xyz" gives
    // "/tmp/", which must be among the root's children.
    const QString topOfTree = QLatin1Char('/') + t.root().section(QLatin1Char('/'), 1, 1) + QLatin1Char('/');
    const QStringList result = walk(ui, { QStringLiteral("/") }, false);
    EXPECT_EQ(result.first(), QStringLiteral("/"));
    EXPECT_TRUE(result.contains(topOfTree)) << qPrintable(result.join(' '));
}

// PermissionDenied and PathNotFound remove the failing folder from the list, while a failure
// numbered 5 keeps it and anything it listed before failing.
TEST(FolderScan, UnlistableFoldersAreRemovedOthersPassedOver)
{
    ScriptedUserInteraction ui;
    TestTree t;
    for (const char* f : { "A/B/b1", "A/C/c1", "A/X/Y", "A/Other/o1", "A/Part/p1", "A/Part/p2", "A/Part/p3" })
        t.makeFolder(QString::fromUtf8(f));
    FakeFileSystemRegistration registration;
    auto& fso = registration.fake();
    fso.failListing(t.path("A/B"), Failure::PermissionDenied);
    fso.failListing(t.path("A/C"), Failure::PathNotFound);
    fso.failListing(t.path("A/Other"), 5);
    // The third argument lets two names through before the failure, so p1 and p2 are walked and p3
    // is never seen.
    fso.failListing(t.path("A/Part"), 5, 2); // fails after two names: those two stay

    // B and C are gone, Other stays with no children, Part keeps p1 and p2, and X is walked
    // normally, which gives this order.
    EXPECT_EQ(
        walk(ui, { t.folder("A") }), under(t, { "A", "A/Other", "A/Part", "A/X", "A/Part/p1", "A/Part/p2", "A/X/Y" }));

    // Once the start folder itself is refused with PermissionDenied it is removed too, so the walk
    // returns an empty list.
    fso.failListing(t.path("A"), Failure::PermissionDenied);
    EXPECT_EQ(walk(ui, { t.folder("A") }), QStringList());
    // No report for any of it: the user simply gets what could be read.
}

TEST(FolderScan, FoldersOfEveryLegalNameAreWalked)
{
    ScriptedUserInteraction ui;
    TestTree t;
    // A control character, a question mark, U+0085, Greek and Chinese letters are all valid folder
    // names on this platform and must be walked.
    const QString control = QStringLiteral("bad") + QChar(1);
    for (const QString& f : { control + "/below", QStringLiteral("what?/below"), QStringLiteral("c1") + QChar(0x85),
             QString::fromUtf8("Ωmega/below"), QString::fromUtf8("文件"), QStringLiteral("plain") })
        t.makeFolder("A/" + f);
    // Sorted case-insensitively, level by level.
    EXPECT_EQ(walk(ui, { t.folder("A") }),
        (QStringList { t.folder("A"), t.folder("A/" + control), t.folder(QStringLiteral("A/c1") + QChar(0x85)),
            t.folder("A/plain"), t.folder("A/what?"), t.folder(QString::fromUtf8("A/Ωmega")),
            t.folder(QString::fromUtf8("A/文件")), t.folder("A/" + control + "/below"), t.folder("A/what?/below"),
            t.folder(QString::fromUtf8("A/Ωmega/below")) }));
}

// The links "back" and "again" lead to folders already walked and are skipped, "out" is followed
// into "elsewhere", and "out2" reaches the same target a second time and is dropped.
TEST(FolderScan, ALinkLoopIsWalkedOnceAndOtherLinksAreFollowed)
{
    ScriptedUserInteraction ui;
    TestTree t;
    t.makeFolder("A/B");
    t.makeFolder("elsewhere/deep");
    t.makeLink("A/B/back", t.path("A"));
    t.makeLink("A/B/again", t.path("A/B"));
    t.makeLink("A/out", t.path("elsewhere"));
    t.makeLink("A/out2", t.path("elsewhere"));
    EXPECT_EQ(walk(ui, { t.folder("A") }), under(t, { "A", "A/B", "A/out", "A/out/deep" }));
}

TEST(FolderScan, AMissingFileSystemObjectIsReportedStepByStep)
{
    ScriptedUserInteraction ui;
    TestTree t;
    t.makeFolder("A/B");
    QStringList result;
    {
        // While the scope is open, the FileSystemObject class cannot be created, so the walk keeps
        // only its start folder and reports instead.
        const auto missing = ScopedComponent::absent(FileSystemObject::className());
        result = walk(ui, { t.folder("A") });
    }

    EXPECT_EQ(result, under(t, { "A" }));
    // Three reports arrive in this step order; each is titled "Application Error" and names
    // FolderScan's label, " at line ", the step and two carriage returns.
    for (int step : { 100, 112, 116 }) {
        const auto report = ui.take();
        EXPECT_EQ(report.title, QStringLiteral("Application Error"));
        EXPECT_TRUE(report.text.contains(FolderScan::label() + QStringLiteral(" at line %1\r\r").arg(step)))
            << qPrintable(report.text);
    }
}
}

namespace {
// What the platform itself reports decides: a hidden regular file is left out, a hidden link to
// one is not, and neither a dangling link nor a folder with a matching name is a file.
TEST(AddAllFilesInFolder, LeavesOutHiddenFilesByWhatThePlatformReports)
{
    ScriptedUserInteraction ui;
    // StepTrap records the first failed step under the name "test"; an empty firstFailure at the
    // end means that no step failed.
    StepTrap trap(ui, QStringLiteral("test"));
    TestTree t;
    t.makeFolder("A/sub");
    t.makeFolder("A/folder.doc");
    for (const char* f : { "A/a.doc", "A/.h.doc", "A/sub/b.doc", "A/sub/.h2.doc" })
        t.makeFile(QString::fromUtf8(f));
    t.makeLink("A/.l.doc", t.path("A/a.doc"));
    t.makeLink("A/gone.doc", t.path("A/nothing.doc"));
    QStringList added;
    // The callback collects paths in the order they are found. The dot-named link .l.doc is kept,
    // the hidden file .h.doc and the dangling gone.doc are not, folder.doc is a folder, and files
    // in sub come after those of A.
    AddAllFilesInFolder(trap, ui, t.path("A"), QStringLiteral("*.doc"), [&](const QString& path) { added << path; });
    EXPECT_EQ(added.join(QLatin1Char('\n')).toStdString(),
        QStringList({ t.path("A/.l.doc"), t.path("A/a.doc"), t.path("A/sub/b.doc") })
            .join(QLatin1Char('\n'))
            .toStdString());
    EXPECT_TRUE(trap.firstFailure().isEmpty()) << qPrintable(trap.firstFailure());
}
}
