/*
 * Checks GetFilesInFolder and FileExists against a real temporary tree. Listing returns the bare
 * names of files and links to files that match a wildcard, including hidden and "~$" names. It
 * never returns folders or dangling links, and a folder that cannot be listed throws. FileExists
 * holds only for files that can be opened.
 */
#include "FileScan.h"

#include "Failure.h"
#include "TestTree.h"

#include <sys/stat.h>

namespace {
TEST(FileScan, ListsMatchingFilesThatExistNeverFolders)
{
    TestTree t;
    for (const char* f : { "a.doc", ".hidden.doc", "~$a.doc", "b.docx", "c.txt", "README" })
        t.makeFile(QString::fromUtf8(f));
    t.makeFolder("folder.doc");
    t.makeLink("dangling.doc", t.path("gone.doc"));
    t.makeLink("link.doc", t.path("a.doc"));

    const QStringList docs { ".hidden.doc", "a.doc", "b.docx", "link.doc", "~$a.doc" };
    // "*.doc" also takes b.docx, a trailing slash on the folder changes nothing, and names are
    // sorted without regard to case, as README's place in the next list shows.
    EXPECT_EQ(GetFilesInFolder(t.root(), "*.doc"), docs);
    EXPECT_EQ(GetFilesInFolder(t.root() + "/", "*.doc"), docs);
    // "*.*" matches README even though it has no dot.
    EXPECT_EQ(GetFilesInFolder(t.root(), "*.*"),
        (QStringList { ".hidden.doc", "a.doc", "b.docx", "c.txt", "link.doc", "README", "~$a.doc" }));
    EXPECT_EQ(GetFilesInFolder(t.root(), "*.pdf"), QStringList());
}

TEST(FileScan, AFolderThatCannotBeListedFailsToTheCaller)
{
    TestTree t;
    try {
        GetFilesInFolder(t.path("gone"), "*.*");
        ADD_FAILURE() << "a missing folder listed";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), Failure::PathNotFound);
    }
}

TEST(FileScan, FileExistsOnlyForFilesThatCanBeOpened)
{
    TestTree t;
    t.makeFile("a.doc");
    t.makeFolder("d");
    t.makeLink("link", t.path("a.doc"));
    t.makeLink("dangling", t.path("nothing"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.path("pipe")).constData(), 0600), 0);
    const std::pair<QString, bool> cases[] = {
        { t.path("a.doc"), true },
        { t.path("link"), true },
        { t.path("d"), false },
        { t.path("nothing"), false },
        { t.path("dangling"), false },
        { t.path("pipe"), false },
        { QString(), false },
        { t.path("a.doc/"), false },
        { t.path("a") + QChar(0) + ".doc", false },
    };
    // A folder, a FIFO, a trailing slash, an empty path and an embedded NUL all count as not
    // existing.
    for (const auto& [path, exists] : cases)
        EXPECT_EQ(FileExists(path), exists) << qPrintable(path);
}
}
