/*
 * Tests dropping onto the file list. drop sends drag-enter, drag-move and drop events straight to
 * the list's viewport with prepared mime data. Files are made in a TestTree, and no case may raise
 * a prompt. The cases cover which kinds of data are accepted, order and duplicates, names that are
 * not UTF-8, and folders expanded into their files.
 */
#include "FormHarness.h"

#include "FileListModel.h"
#include "FileListView.h"
#include "FileNameCodec.h"
#include "ScopedAttributes.h"
#include "TestTree.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {
// Each path becomes a file: URL, the form the list accepts.
std::unique_ptr<QMimeData> filesData(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

void makeFiles(const TestTree& tree, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QString relative = QLatin1String(name);
        // Keeps everything before the last '/': "F/sub/b.docx" gives "F/sub", and a bare name
        // gives "", so no folder is made for it.
        const QString parent = relative.section(u'/', 0, -2);
        if (!parent.isEmpty())
            tree.makeFolder(parent);
        tree.makeFile(relative);
    }
}

struct DropFixture : testing::Test {
    FormHarness h;
    Form1* form = nullptr;
    TestTree tree;

    void SetUp() override
    {
        form = &h.start();
        form->show();
    }
    // Drags data over the list and drops it; false when the list refused it on the way.
    bool drop(const QMimeData& data)
    {
        // The events go to the viewport, since that is where the list view handles drags.
        QWidget* target = form->ListView1->viewport();
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        // The drop is sent only if both enter and move were accepted; otherwise the call reports a
        // refusal without dropping.
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        // Processing events lets work queued by the drop finish before the entries are read.
        QCoreApplication::processEvents();
        return dropped.isAccepted();
    }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 1; i <= form->fileList()->EntryCount(); ++i)
            out << form->fileList()->EntryPath(i);
        return out;
    }
};

TEST_F(DropFixture, OnlyLocalFilesAreAccepted)
{
    tree.makeFile(QStringLiteral("a.doc"));
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        bool accepted;
    };
    const QString file = tree.path(QStringLiteral("a.doc"));
    // Data is accepted only when every URL is a local file. One web link among local files refuses
    // the whole drop, and empty data is refused too.
    const Case cases[] = {
        { "local files", [&](QMimeData& d) { d.setUrls({ QUrl::fromLocalFile(file) }); }, true },
        { "plain text", [&](QMimeData& d) { d.setText(file); }, false },
        { "a picture", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, false },
        { "a web link", [](QMimeData& d) { d.setUrls({ QUrl(QStringLiteral("https://example.org/a.docx")) }); },
            false },
        { "a file and a web link",
            [&](QMimeData& d) {
                d.setUrls({ QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/b.docx")) });
            },
            false },
        { "no data", [](QMimeData&) {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty list, so the count reflects that drop alone.
        form->fileList()->ClearEntries();
        QMimeData data;
        c.fill(data);
        EXPECT_EQ(drop(data), c.accepted);
        EXPECT_EQ(entries().size(), c.accepted ? 1 : 0);
    }
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST_F(DropFixture, FilesAreAddedUnchangedInDropOrder)
{
    // z.txt is not a Word name, ~$lock.docx has a lock-file name, b.doc is already listed and
    // gone.doc does not exist. Even so, all four dropped files are added as dropped.
    makeFiles(tree, { "z.txt", "~$lock.docx", "b.doc" });
    form->fileList()->AppendPath(tree.path(QStringLiteral("b.doc")));
    const QStringList dropped { tree.path(QStringLiteral("z.txt")), tree.path(QStringLiteral("~$lock.docx")),
        tree.path(QStringLiteral("b.doc")), tree.path(QStringLiteral("gone.doc")) };
    ASSERT_TRUE(drop(*filesData(dropped)));
    // The earlier b.doc stays first, and the dropped paths follow in drop order, including the
    // second b.doc.
    EXPECT_EQ(entries(), QStringList { tree.path(QStringLiteral("b.doc")) } + dropped);
    EXPECT_FALSE(h.ui.hasPrompts());
}

// A dropped name that is not UTF-8 arrives percent-encoded and is added under its own bytes.
TEST_F(DropFixture, ANameThatIsNotUtf8KeepsItsBytes)
{
    // The appended name contains a byte that is not valid UTF-8 on its own.
    const QByteArray file = FileNameCodec::encode(tree.root()) + "/caf\xE9.docx";
    // The file is written through std::ofstream with the raw bytes, so no Qt name conversion is
    // involved.
    std::ofstream(file.constData()) << "x";
    auto data = std::make_unique<QMimeData>();
    // Every byte except unreserved characters and '/' is percent-escaped, so the odd byte travels
    // as %XX.
    data->setUrls({ QUrl(QStringLiteral("file://") + QString::fromLatin1(file.toPercentEncoding("/"))) });
    ASSERT_TRUE(drop(*data));
    ASSERT_EQ(entries().size(), 1);
    // The encoded bytes are compared, not QStrings, so the test shows the exact bytes survived.
    EXPECT_EQ(FileNameCodec::encode(entries().first()), file);
}

TEST_F(DropFixture, FolderAddsEveryFileOfItsTreeButLockFilesAndHiddenArchives)
{
    // The expected list leaves out ~$a.doc, .cache and sub/~x.doc, but keeps non-Word files such
    // as notes.txt and picture.png.
    makeFiles(tree,
        { "F/a.doc", "F/~$a.doc", "F/notes.txt", "F/.cache", "F/picture.png", "F/sub/b.docx", "F/sub/~x.doc",
            "F/sub/deeper/c.doc", "F/sys.dat", "F/hidden.dat" });
    // Gives the two files these attribute values for the rest of the test.
    const ScopedAttributes attributes(
        { { tree.path(QStringLiteral("F/sys.dat")), 38 }, { tree.path(QStringLiteral("F/hidden.dat")), 2 } });
    // Expected order: each folder's own files, sorted by name, come before those of its
    // subfolders.
    ASSERT_TRUE(drop(*filesData({ tree.path(QStringLiteral("F")) })));
    // ".cache" reads 34 (hidden and archive); 38 and 2 are other values and stay.
    EXPECT_EQ(entries(),
        (QStringList { tree.path(QStringLiteral("F/a.doc")), tree.path(QStringLiteral("F/hidden.dat")),
            tree.path(QStringLiteral("F/notes.txt")), tree.path(QStringLiteral("F/picture.png")),
            tree.path(QStringLiteral("F/sys.dat")), tree.path(QStringLiteral("F/sub/b.docx")),
            tree.path(QStringLiteral("F/sub/deeper/c.doc")) }));
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST_F(DropFixture, TwoFoldersAndAFileKeepTheDropOrderAndListEachFileOnce)
{
    makeFiles(tree, { "A/1.doc", "A/inner/2.doc", "B/3.doc", "lone.doc" });
    tree.makeFolder(QStringLiteral("Empty"));
    // A folder may come with a closing "/"; it changes nothing.
    ASSERT_TRUE(drop(*filesData({ tree.path(QStringLiteral("B")) + QLatin1Char('/'),
        tree.path(QStringLiteral("lone.doc")), tree.path(QStringLiteral("Empty")), tree.path(QStringLiteral("A")) })));
    // The empty folder adds nothing. B's file, lone.doc and A's files follow the drop order, and
    // A's inner file comes after A's own.
    const QStringList once { tree.path(QStringLiteral("B/3.doc")), tree.path(QStringLiteral("lone.doc")),
        tree.path(QStringLiteral("A/1.doc")), tree.path(QStringLiteral("A/inner/2.doc")) };
    EXPECT_EQ(entries(), once);

    // Dropping a folder that is fully listed lists its files again.
    ASSERT_TRUE(drop(*filesData({ tree.path(QStringLiteral("B")) })));
    // The second drop appends B/3.doc again at the end.
    EXPECT_EQ(entries(), once + QStringList { tree.path(QStringLiteral("B/3.doc")) });
    EXPECT_FALSE(h.ui.hasPrompts());
}
}
