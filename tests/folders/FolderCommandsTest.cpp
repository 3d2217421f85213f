/*
 * Drives the add-all-files button (PushButton6) and the options panel's output-folder button
 * through scripted prompts. The add command asks for an extension, offering the last one, then for
 * a folder, opening where the last pick was. It walks that folder and its sub-folders, appends
 * each matching file and saves both answers to settings. Prompts are taken from
 * ScriptedUserInteraction in the order the command raised them, so each test takes every prompt
 * before checking results.
 */
#include "AddAllFilesCommand.h"
#include "Failure.h"
#include "FakeFileSystemObject.h"
#include "FileListModel.h"
#include "FileNameCodec.h"
#include "FormHarness.h"
#include "OptionsPanel.h"
#include "ScopedAttributes.h"
#include "TestSettings.h"
#include "TestTree.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Kind = ScriptedUserInteraction::Kind;

QStringList listed(Form1& form)
{
    QStringList out;
    for (int i = 1; i <= form.fileList()->EntryCount(); ++i)
        out << form.fileList()->EntryPath(i);
    return out;
}

void expectPicker(ScriptedUserInteraction& ui, const QString& startFolder)
{
    // Takes the next prompt and requires a folder picker with the fixed text, opening at
    // startFolder, which is empty before any folder was remembered.
    const auto picker = ui.take();
    EXPECT_EQ(picker.kind, Kind::BrowseFolder);
    EXPECT_EQ(picker.text, QStringLiteral("Please select folder:"));
    EXPECT_EQ(picker.detail, startFolder);
}

void expectReport(ScriptedUserInteraction& ui, const QString& label, int step)
{
    const auto report = ui.take();
    EXPECT_EQ(report.title, QStringLiteral("Application Error"));
    // Reports name the procedure label and step number as "in <label> at line <n>" followed by two
    // carriage returns.
    EXPECT_TRUE(report.text.contains(QStringLiteral("in %1 at line %2\r\r").arg(label).arg(step)))
        << qPrintable(report.text);
}

TEST(AddAllFilesInFolder, FirstUseAsksThenAddsEveryMatchInWalkOrder)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    for (const char* f :
        { "A/a.doc", "A/b.DOCX", "A/~$a.doc", "A/.h.doc", "A/n.txt", "A/sub/c.doc", "A/sub/.ro.doc" }) {
        t.makeFolder(QString::fromUtf8(f).section('/', 0, -2));
        t.makeFile(QString::fromUtf8(f));
    }
    ScopedAttributes readOnlyHidden({ { t.path("A/sub/.ro.doc"), 35 } });
    h.ui.answerText(QStringLiteral("doc"));
    h.ui.answerText(t.path("A"));
    int pointerDuringWalk = -1;
    // The zero-delay timer fires during the walk and records the pointer shown while files are
    // gathered.
    QTimer::singleShot(0, &form, [&] { pointerDuringWalk = form.pointer().value(); });

    form.PushButton6->click();

    const auto input = h.ui.take();
    EXPECT_EQ(input.kind, Kind::Input);
    EXPECT_EQ(input.text,
        QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, "
                       "doc for all doc files, etc.)"));
    EXPECT_EQ(input.title, h.ui.applicationTitle());
    EXPECT_EQ(input.detail, QStringLiteral("doc"));
    expectPicker(h.ui, QString());
    // Files of A come before those of sub, b.DOCX matches "doc" whatever its case, and A's .h.doc
    // and ~$a.doc are left out while sub/.ro.doc, given attributes by ScopedAttributes, is added.
    EXPECT_EQ(listed(form),
        (QStringList { t.path("A/a.doc"), t.path("A/b.DOCX"), t.path("A/sub/.ro.doc"), t.path("A/sub/c.doc") }));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Extension")), QStringLiteral("doc"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("LastFolder")), t.path("A"));
    EXPECT_EQ(pointerDuringWalk, WindowPointer::Hourglass);
    EXPECT_EQ(form.pointer().value(), WindowPointer::Default);
}

TEST(AddAllFilesInFolder, DocumentsInFoldersNamedWithQuestionMarksAreAdded)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    for (const char* f : { "A/what?/a.doc", "A/?/b.doc", "A/plain/c.doc" }) {
        t.makeFolder(QString::fromUtf8(f).section('/', 0, -2));
        t.makeFile(QString::fromUtf8(f));
    }
    h.ui.answerText(QStringLiteral("doc"));
    h.ui.answerText(t.path("A"));
    form.PushButton6->click();
    h.ui.take();
    expectPicker(h.ui, QString());
    // Question marks in folder names are taken literally, not as wildcards, so each folder's file
    // is added, with "?" sorting before "plain" and "what?".
    EXPECT_EQ(listed(form), (QStringList { t.path("A/?/b.doc"), t.path("A/plain/c.doc"), t.path("A/what?/a.doc") }));
    EXPECT_FALSE(h.ui.hasPrompts());
}

// A name the file system holds is added whatever its bytes: ones that are not UTF-8 (kept as
// they are, shown as "\xE9") and newlines, in file and folder names.
TEST(AddAllFilesInFolder, NamesThatAreNotUtf8OrHoldNewlinesAreAdded)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    const QByteArray root = FileNameCodec::encode(t.path(QStringLiteral("A")));
    const std::vector<QByteArray> folders { root, root + "/sub\xE9", root + "/new\nline" };
    for (const QByteArray& folder : folders)
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const std::vector<QByteArray> files { root + "/caf\xE9.doc", root + "/caf\xE8.doc", root + "/sub\xE9/a.doc",
        root + "/new\nline/b\xFF.doc" };
    for (const QByteArray& file : files) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    h.ui.answerText(QStringLiteral("doc"));
    h.ui.answerText(t.path("A"));
    form.PushButton6->click();
    h.ui.take();
    expectPicker(h.ui, QString());

    QList<QByteArray> added;
    for (const QString& path : listed(form))
        added << FileNameCodec::encode(path);
    // A's two "caf" files come first, ordered by byte (\xE8 before \xE9), then the sub-folders in
    // byte order, with "new\nline" before "sub\xE9".
    EXPECT_EQ(added, (QList<QByteArray> { files[1], files[0], files[3], files[2] }));
    // The shown text writes the byte that is not UTF-8 as the four characters "\xE8", while the
    // stored path keeps the byte itself.
    EXPECT_EQ(form.fileList()->index(0, 0).data().toString(), FileNameCodec::decode(root) + "/caf\\xE8.doc");
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST(AddAllFilesInFolder, TheExtensionIsUsedAsTyped)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    for (const char* f : { "x.doc", "y.txt", "z..doc", "README", "w.docx" })
        t.makeFile(QString::fromUtf8(f));
    struct Case {
        const char* answer;
        QStringList names;
    };
    // "doc" also takes w.docx, "*" takes every file, ".doc" leaves a pattern that only z..doc
    // fits, and "txt" takes only y.txt.
    const Case cases[] = {
        { "doc", { "w.docx", "x.doc", "z..doc" } },
        { "*", { "README", "w.docx", "x.doc", "y.txt", "z..doc" } },
        { ".doc", { "z..doc" } },
        { "txt", { "y.txt" } },
    };
    QString remembered = QStringLiteral("doc");
    QString lastFolder;
    for (const Case& c : cases) {
        form.fileList()->ClearEntries();
        h.ui.answerText(QString::fromUtf8(c.answer));
        h.ui.answerText(t.root());
        form.PushButton6->click();
        // The input offers the extension typed on the previous run, and the picker opens where the
        // previous run picked.
        EXPECT_EQ(h.ui.take().detail, remembered) << c.answer;
        expectPicker(h.ui, lastFolder);
        QStringList expected;
        for (const QString& n : c.names)
            expected << t.path(n);
        EXPECT_EQ(listed(form), expected) << c.answer;
        remembered = QString::fromUtf8(c.answer);
        lastFolder = t.root();
    }
}

TEST(AddAllFilesInFolder, CancelEndsQuietlyButKeepsATypedExtension)
{
    FormHarness h;
    Form1& form = h.start();
    h.ui.answerText(QString());
    form.PushButton6->click();
    EXPECT_EQ(h.ui.take().kind, Kind::Input);
    // An empty answer to the input cancels the command, and no extension is saved.
    EXPECT_FALSE(TestSettings::has(QStringLiteral("Extension")));

    h.ui.answerText(QStringLiteral("txt"));
    h.ui.answerText(QString());
    form.PushButton6->click();
    EXPECT_EQ(h.ui.take().kind, Kind::Input);
    expectPicker(h.ui, QString());
    // The typed extension is saved before the picker, so canceling the picker keeps it while
    // LastFolder stays unset, nothing is added and the pointer returns to Default.
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Extension")), QStringLiteral("txt"));
    EXPECT_FALSE(TestSettings::has(QStringLiteral("LastFolder")));
    EXPECT_EQ(form.fileList()->EntryCount(), 0);
    EXPECT_EQ(form.pointer().value(), WindowPointer::Default);
}

TEST(AddAllFilesInFolder, RunningTwiceListsTwiceAndALoopOnce)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    t.makeFolder("A/B");
    t.makeFile("A/a.doc");
    // back links B to A, making a loop that the walk follows only once; the second run adds a.doc
    // again instead of skipping a listed path.
    t.makeLink("A/B/back", t.path("A"));
    for (int run = 0; run < 2; ++run) {
        h.ui.answerText(QStringLiteral("doc"));
        h.ui.answerText(t.path("A"));
        form.PushButton6->click();
        h.ui.take();
        expectPicker(h.ui, run == 0 ? QString() : t.path("A"));
    }
    EXPECT_EQ(listed(form), (QStringList { t.path("A/a.doc"), t.path("A/a.doc") }));
}

TEST(AddAllFilesInFolder, AnUnreadableStartFolderAddsNothingAndSaysNothing)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    t.makeFile("a.doc");
    FakeFileSystemRegistration registration;
    // The start folder's listing throws PermissionDenied on its first name, or at its end if it
    // has none.
    registration.fake().failListing(t.root(), Failure::PermissionDenied);
    h.ui.answerText(QStringLiteral("doc"));
    h.ui.answerText(t.root());
    form.PushButton6->click();
    h.ui.take();
    // Only the input and picker prompts appear; no error report follows the failed listing.
    h.ui.take();
    EXPECT_EQ(form.fileList()->EntryCount(), 0);
    EXPECT_EQ(form.pointer().value(), WindowPointer::Default);
}

TEST(AddAllFilesInFolder, SettingsThatCannotBeWrittenAreReportedAndTheRunGoesOn)
{
    FormHarness h;
    Form1& form = h.start();
    TestTree t;
    t.makeFile("a.doc");
    TestSettings::makeUnwritable();
    h.ui.answerText(QStringLiteral("doc"));
    h.ui.answerText(t.root());
    form.PushButton6->click();
    h.ui.take();
    // Saving the extension fails at step 100 and saving the folder at step 334; each failure is
    // reported and the walk still adds a.doc.
    expectReport(h.ui, Form1::label("PushButton6_Click"), 100);
    expectPicker(h.ui, QString());
    expectReport(h.ui, Form1::label("PushButton6_Click"), 334);
    EXPECT_EQ(listed(form), QStringList { t.path("a.doc") });
}

TEST(OutputFolderButton, PutsTheChosenFolderWithASeparatorIntoTheBox)
{
    FormHarness h;
    Form1& form = h.start();
    QLineEdit* text1 = form.options()->Text1;
    TestTree t;
    h.ui.answerText(t.root());
    form.options()->PushButton4->click();
    expectPicker(h.ui, QString());
    // The box gets the chosen folder with a separator appended, which is also saved as Text1,
    // while LastFolderDot keeps the folder without one.
    EXPECT_EQ(text1->text(), t.root() + "/");
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Text1")), t.root() + "/");
    EXPECT_EQ(TestSettings::raw(QStringLiteral("LastFolderDot")), t.root());

    // It opens where it left off, not on a hand-typed box; cancel leaves the box alone.
    text1->setText(QStringLiteral("/typed/by/hand/"));
    h.ui.answerText(QString());
    form.options()->PushButton4->click();
    // The picker opens at LastFolderDot, not at the hand-typed box, and the cancel leaves both
    // unchanged.
    expectPicker(h.ui, t.root());
    EXPECT_EQ(text1->text(), QStringLiteral("/typed/by/hand/"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("LastFolderDot")), t.root());

    h.ui.answerText(QStringLiteral("/"));
    form.options()->PushButton4->click();
    expectPicker(h.ui, t.root());
    // The root already ends with a separator, so none is added.
    EXPECT_EQ(text1->text(), QStringLiteral("/"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("LastFolderDot")), QStringLiteral("/"));
}

TEST(OutputFolderButton, APickerFailureIsReportedAndChangesNothing)
{
    FormHarness h;
    Form1& form = h.start();
    const QString before = form.options()->Text1->text();
    // failNextDialog(5) makes the picker fail, so the error is reported at step 100 and neither
    // the box nor LastFolderDot changes.
    h.ui.failNextDialog(5);
    form.options()->PushButton4->click();
    expectPicker(h.ui, QString());
    expectReport(h.ui, Form1::label("PushButton4_Click"), 100);
    EXPECT_EQ(form.options()->Text1->text(), before);
    EXPECT_FALSE(TestSettings::has(QStringLiteral("LastFolderDot")));
}
}
