/*
 * Checks the path helpers with table-driven cases: file name extraction, slash folding, existence
 * and folder tests, and the desktop folder lookup. Each table pairs an input with its expected
 * result and prints the input on failure; the desktop test swaps the special-folder lookup through
 * a testing hook and puts the default back by passing nullptr.
 */
#include "PathHelpers.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct TextCase {
    const char* input;
    const char* expected;
};

TEST(PathHelpers, FileNameOfPathTakesTextAfterLastSeparator)
{
    // Only '/' separates, and a trailing separator leaves an empty name.
    const TextCase cases[] = {
        { "/home/ann/Docs/a.doc", "a.doc" },
        { "a.doc", "a.doc" },
        { "/home/ann/Docs/", "" },
        { "C:\\Docs\\a.doc", "C:\\Docs\\a.doc" }, // a backslash is an ordinary character here
        { "", "" },
        { "/", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameOfPath(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(PathHelpers, CollapseBackslashesFoldsPairsAndLeadingRun)
{
    // The cases fold forward slashes: inside a path each pair becomes one, so a run of n ends as
    // n/2 rounded up (five give three), while a leading run becomes one slash.
    const TextCase cases[] = {
        { "/home//ann/a.doc", "/home/ann/a.doc" },
        { "out//a.doc", "out/a.doc" },
        { "a///b", "a//b" }, // three become two
        { "a////b", "a//b" }, // four become two
        { "a/////b", "a///b" }, // five become three
        { "//server/share//a.doc", "/server/share/a.doc" },
        { "/a.doc", "/a.doc" },
        { "////a", "/a" },
        { "/", "/" },
        { "", "" },
        { "a/", "a/" },
        { "a//", "a/" },
        { "/Ünïcode//файл.docx", "/Ünïcode/файл.docx" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CollapseBackslashes(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(PathHelpers, ExistenceAndFolderTestsNeverFail)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.docx"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // Includes an empty path, a path below a regular file and one with an embedded NUL, built with
    // an explicit length of 8; all must give false rather than throw.
    struct Case {
        QString path;
        bool exists;
        bool folder;
    } cases[] = {
        { file, true, false },
        { dir.path(), true, true },
        { dir.path() + QStringLiteral("/"), true, true },
        { dir.filePath(QStringLiteral("missing.doc")), false, false },
        { QString(), false, false },
        { file + QStringLiteral("/below"), false, false },
        { QString::fromUtf8("bad\0name", 8), false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathExists(c.path), c.exists) << c.path.toStdString();
        EXPECT_EQ(IsFolder(c.path), c.folder) << c.path.toStdString();
    }
}

TEST(PathHelpers, DesktopFolderEndsInOneSeparatorAndFailsWithoutDesktop)
{
    // The stub answers only id 0; a path without a trailing separator gets exactly one appended.
    SetSpecialFolderLookupForTesting(
        [](int id) { return id == 0 ? QStringLiteral("/home/user1/Desktop") : QString(); });
    EXPECT_EQ(DesktopFolder(), QStringLiteral("/home/user1/Desktop/"));
    // An empty lookup result makes DesktopFolder throw Failure.
    SetSpecialFolderLookupForTesting([](int) { return QString(); });
    EXPECT_THROW(DesktopFolder(), Failure);
    // nullptr puts back the real lookup so later tests do not see the stub; the real result must
    // also end in exactly one '/'.
    SetSpecialFolderLookupForTesting(nullptr);
    EXPECT_TRUE(DesktopFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(DesktopFolder().endsWith(QStringLiteral("//")));
}
}
