/*
 * Tests the layer below the walk: wildcard matching of file names, sorted listings and the failure
 * numbers they throw, attribute values read from Linux entries, presented attributes, and the file
 * system object that serves folders. Every case runs against a real temporary tree built by
 * TestTree.
 */
#include "DirectoryListing.h"
#include "Failure.h"
#include "FileAttributes.h"
#include "LocalFileSystemObject.h"
#include "ScopedAttributes.h"
#include "TestTree.h"
#include "WildcardPattern.h"

#include <cerrno>

namespace {
TEST(WildcardPattern, MatchesAsWindowsUsersKnowIt)
{
    // One row per pattern and name, with the expected match result.
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern's three-letter literal extension also matches longer extensions that begin with
    // it, so "*.txt" finds "notes.txt~", but four letters or a "?" in the extension allow no such
    // match. Matching ignores case, also for "ä" against "Ä", and an empty name never matches.
    const Case cases[] = {
        { "*.doc", "a.doc", true },
        { "*.doc", "REPORT.DOC", true },
        { "*.doc", "a.docx", true }, // a three-letter extension finds longer ones beginning with it
        { "*.doc", "a.docm", true },
        { "*.doc", "a.do", false },
        { "*.doc", "a.doc.txt", false },
        { "*.doc", "adoc", false },
        { "*.doc", "a.dot", false },
        { "*.docx", "a.docxx", false }, // only three letters get the longer match
        { "*.do", "a.doc", false },
        { "*.d?c", "a.dxcx", false }, // nor a wildcard extension
        { "*.d?c", "a.DXC", true },
        { "*.*", "README", true }, // every name, also without a dot
        { "*.*", ".profile", true },
        { "*.*", "a.b.c", true },
        { "*..doc", "a.doc", false }, // a leading dot in the answer asks for two dots
        { "*..doc", "a..doc", true },
        { "*. doc", "a. doc", true }, // blanks are used as typed
        { "*. doc", "a.doc", false },
        { "?.txt", "a.txt", true },
        { "?.txt", "ab.txt", false },
        { "*.txt", "notes.TXT", true },
        { "*.txt", "notes.txt~", true },
        { "ä*.doc", "Äpfel.doc", true },
        { "*.doc", "", false },
    };
    // The output on failure names both the pattern and the name, since the table has no row
    // labels.
    for (const Case& c : cases)
        EXPECT_EQ(WildcardPattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.name)), c.matches)
            << c.pattern << " vs " << c.name;
}

// Both listings are sorted without regard to case: ".hidden.doc" comes first and "_x.doc" comes
// after every letter.
TEST(DirectoryListing, YieldsNamesSortedWithoutCaseFoldersAndFilesApart)
{
    TestTree t;
    for (const char* f : { "b.doc", "A.doc", "c.DOC", ".hidden.doc", "_x.doc", "notes.txt" })
        t.makeFile(QString::fromUtf8(f));
    for (const char* d : { "Zeta", "alpha", "Beta.doc" })
        t.makeFolder(QString::fromUtf8(d));
    t.makeLink(QStringLiteral("linked"), t.path(QStringLiteral("alpha")));
    t.makeLink(QStringLiteral("shortcut.doc"), t.path(QStringLiteral("b.doc")));
    t.makeLink(QStringLiteral("dangling.doc"), t.path(QStringLiteral("gone")));

    // A link to a folder counts as a folder, and the folder "Beta.doc" appears here and not among
    // the files.
    EXPECT_EQ(DirectoryListing::subFolders(t.root()), (QStringList { "alpha", "Beta.doc", "linked", "Zeta" }));
    // Hidden files, links to files and the dangling link all count as files; "notes.txt" does not
    // match.
    EXPECT_EQ(DirectoryListing::files(t.root(), QStringLiteral("*.doc")),
        (QStringList { ".hidden.doc", "A.doc", "b.doc", "c.DOC", "dangling.doc", "shortcut.doc", "_x.doc" }));
    // A pattern with no match gives an empty list rather than a failure.
    EXPECT_EQ(DirectoryListing::files(t.root(), QStringLiteral("*.zip")), QStringList());
}

TEST(DirectoryListing, FailuresCarryTheNumbersTheWalkActsOn)
{
    TestTree t;
    t.makeFile(QStringLiteral("plain"));
    // A missing path and a regular file both fail with PathNotFound.
    for (const QString& folder : { t.path(QStringLiteral("missing")), t.path(QStringLiteral("plain")) }) {
        try {
            DirectoryListing::subFolders(folder);
            ADD_FAILURE() << "listed " << qPrintable(folder);
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), Failure::PathNotFound) << qPrintable(folder);
        }
    }
    // Each system error is mapped to the failure number the walk decides on: EACCES and EPERM to
    // PermissionDenied, ENOENT and ENOTDIR to PathNotFound, and others such as EIO and EMFILE to
    // PathFileAccessError.
    const std::pair<int, int> mapped[] = {
        { EACCES, Failure::PermissionDenied },
        { EPERM, Failure::PermissionDenied },
        { ENOENT, Failure::PathNotFound },
        { ENOTDIR, Failure::PathNotFound },
        { EIO, Failure::PathFileAccessError },
        { EMFILE, Failure::PathFileAccessError },
    };
    for (const auto& [error, number] : mapped) {
        try {
            DirectoryListing::fail(error, QStringLiteral("/x"));
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), number) << error;
            // The description must name the path that failed.
            EXPECT_TRUE(f.description().contains(QStringLiteral("/x")));
        }
    }
}

TEST(FileAttributes, LinuxEntriesReadAsTheirWindowsCounterparts)
{
    TestTree t;
    t.makeFile(QStringLiteral("a.doc"));
    t.makeFile(QStringLiteral(".a.doc"));
    t.makeFolder(QStringLiteral("d"));
    t.makeFolder(QStringLiteral(".d"));
    t.makeLink(QStringLiteral("toFolder"), t.path(QStringLiteral("d")));
    t.makeLink(QStringLiteral("toFile"), t.path(QStringLiteral("a.doc")));
    // A dot-name reads 2 more than the same plain entry (32 to 34, 16 to 18), and a link reads
    // 1024 more than its target (16 to 1040, 32 to 1056). A trailing "/" reads the same as the
    // bare folder.
    const std::pair<const char*, int> cases[] = {
        { "a.doc", 32 },
        { ".a.doc", 34 },
        { "d", 16 },
        { "d/", 16 },
        { ".d", 18 },
        { "toFolder", 1040 },
        { "toFile", 1056 },
    };
    for (const auto& [name, value] : cases)
        EXPECT_EQ(GetAttr(t.path(QString::fromUtf8(name))), value) << name;
    // The root reads 16 like any other folder.
    EXPECT_EQ(GetAttr(QStringLiteral("/")), 16);
    try {
        GetAttr(t.path(QStringLiteral("nothing")));
        ADD_FAILURE() << "a missing path has attributes";
    } catch (const Failure& f) {
        // Reading attributes of a missing path throws FileNotFound, not the PathNotFound that a
        // listing throws.
        EXPECT_EQ(f.number(), Failure::FileNotFound);
    }
}

TEST(FileAttributes, TestsCanPresentSystemFolders)
{
    TestTree t;
    t.makeFolder(QStringLiteral("sys"));
    t.makeFolder(QStringLiteral("plain"));
    {
        // The hook compares cleaned paths, so the folder form with its trailing "/" still finds
        // the presented 22, while paths not presented read their real value.
        ScopedAttributes present({ { t.path(QStringLiteral("sys")), 22 } });
        EXPECT_EQ(GetAttr(t.folder(QStringLiteral("sys"))), 22);
        EXPECT_EQ(GetAttr(t.path(QStringLiteral("plain"))), 16);
    }
    // Once the scope ends the hook is removed and the real value returns.
    EXPECT_EQ(GetAttr(t.path(QStringLiteral("sys"))), 16);
}

TEST(LocalFileSystemObject, ServesFoldersOnlyAndKnowsTheRoot)
{
    TestTree t;
    t.makeFolder(QStringLiteral("p/b"));
    t.makeFolder(QStringLiteral("p/A"));
    t.makeFile(QStringLiteral("p/f.doc"));
    // The object is created by class name, the same way the walk obtains it.
    auto fso = CreateObject<FileSystemObject>(FileSystemObject::className());
    auto folder = fso->GetFolder(t.folder(QStringLiteral("p")));
    QStringList names;
    // Subfolder names arrive sorted without regard to case, and the file f.doc is not among them.
    folder->SubFolders([&](const QString& n) { names << n; });
    EXPECT_EQ(names, (QStringList { "A", "b" }));
    EXPECT_FALSE(folder->IsRootFolder());
    EXPECT_EQ(folder->Attributes(), 16);
    EXPECT_TRUE(fso->GetFolder(QStringLiteral("/"))->IsRootFolder());
    // A file, a missing path and an empty string all fail to give a folder object, each with
    // PathNotFound.
    for (const QString& bad : { t.path(QStringLiteral("p/f.doc")), t.path(QStringLiteral("none")), QString() }) {
        try {
            fso->GetFolder(bad);
            ADD_FAILURE() << "a folder object for " << qPrintable(bad);
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), Failure::PathNotFound);
        }
    }
}
}
