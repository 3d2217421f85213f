/*
 * Tests the Add File(s) button. Scripted dialog answers check how a dialog result becomes list
 * entries and how failures are reported. joinSelection is checked for how picked paths fold into
 * one result string. A fixture with the real Qt file dialog, driven through ModalDriver, checks
 * the filters shown and names typed with their folders.
 */
#include "FormHarness.h"

#include "Failure.h"
#include "FileListModel.h"
#include "QtUserInteraction.h"

#include "ModalDriver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {
// Entry positions are one-based, so the loop reads 1 through EntryCount.
QStringList entries(Form1& form)
{
    QStringList out;
    for (int i = 1; i <= form.fileList()->EntryCount(); ++i)
        out << form.fileList()->EntryPath(i);
    return out;
}

TEST(AddFiles, DialogResultBecomesEntriesInItsOrder)
{
    // A null result is a cancel and adds nothing. A single path is taken exactly as given, doubled
    // slash included. Several files arrive as a folder followed by NUL-separated names. The root
    // folder "/" joins without a second slash, so "/" and "a.doc" give "/a.doc".
    struct Case {
        const char* name;
        QString result;
        QStringList added;
    } cases[] = {
        { "cancel", QString(), {} },
        { "one file, exactly as returned", QStringLiteral("/d/My Docs//a.doc"), { "/d/My Docs//a.doc" } },
        { "several in a folder", QStringLiteral("/d/Docs") + QChar(0) + "b.doc" + QChar(0) + "a.docx",
            { "/d/Docs/b.doc", "/d/Docs/a.docx" } },
        { "several in the root", QStringLiteral("/") + QChar(0) + "a.doc" + QChar(0) + "c.txt",
            { "/a.doc", "/c.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        Form1& form = h.start();
        // The answer is queued before the click so the scripted dialog has something to return.
        h.ui.answerText(c.result);
        form.PushButton3->click();
        // take removes the recorded dialog. Its text is the title, and its detail holds the filter
        // as caption|pattern pairs.
        const auto dialog = h.ui.take();
        EXPECT_EQ(dialog.kind, ScriptedUserInteraction::Kind::OpenFiles);
        EXPECT_EQ(dialog.text, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
        EXPECT_EQ(dialog.detail, QStringLiteral("Word Documents (*.do*)|*.do*|All Files (*.*)|*.*"));
        EXPECT_EQ(entries(form), c.added);
    }
}

TEST(AddFiles, PickingTheSameFileTwiceListsItTwice)
{
    FormHarness h;
    Form1& form = h.start();
    for (int i = 0; i < 2; ++i) {
        h.ui.answerText(QStringLiteral("/d/a.doc"));
        form.PushButton3->click();
        // Each dialog is taken off before the next round, so records do not pile up.
        h.ui.take();
    }
    // Adding does not skip a path that is already listed.
    EXPECT_EQ(entries(form), (QStringList { "/d/a.doc", "/d/a.doc" }));
}

TEST(AddFiles, TooManyFilesIsToldAndAddsNothing)
{
    FormHarness h;
    Form1& form = h.start();
    h.ui.failNextDialog(Failure::DialogResultTooLong);
    form.PushButton3->click();
    // The first take is the file dialog itself; the second is the message the failure led to.
    h.ui.take();
    const auto message = h.ui.take();
    EXPECT_EQ(message.text,
        QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."));
    EXPECT_EQ(message.title, QStringLiteral("Clerestine"));
    EXPECT_EQ(message.icon, UserInteraction::Icon::None);
    EXPECT_EQ(form.fileList()->EntryCount(), 0);

    h.ui.failNextDialog(Failure::PermissionDenied); // any other failure is an error report
    form.PushButton3->click();
    h.ui.take();
    // Only the part of the error report that names the handler is checked.
    EXPECT_TRUE(h.ui.take().text.contains(QStringLiteral("Form1.PushButton3_Click at line 112\r")));
}

TEST(AddFiles, TheDialogResultNamesEachPickedFile)
{
    // The result is the longest common folder, cut at whole folder names, then each path relative
    // to it in pick order. "/h/ab" and "/h/a" share the text "/h/a", but the folder used is "/h".
    // Paths with nothing else in common fall back to "/".
    const QChar nul(0);
    struct Case {
        const char* name;
        QStringList picked;
        QString result;
    } cases[] = {
        { "nothing", {}, QString() },
        { "one", { "/d/a.doc" }, QStringLiteral("/d/a.doc") },
        { "one folder", { "/d/a.doc", "/d/b.doc" }, QStringLiteral("/d") + nul + "a.doc" + nul + "b.doc" },
        { "the root", { "/a.doc", "/b.doc" }, QStringLiteral("/") + nul + "a.doc" + nul + "b.doc" },
        { "two folders", { "/a/x.docx", "/b/y.docx" }, QStringLiteral("/") + nul + "a/x.docx" + nul + "b/y.docx" },
        { "a folder and one beneath it", { "/h/d/x.docx", "/h/d/sub/y.docx" },
            QStringLiteral("/h/d") + nul + "x.docx" + nul + "sub/y.docx" },
        { "folders sharing a start of their name", { "/h/ab/x.docx", "/h/a/y.docx" },
            QStringLiteral("/h") + nul + "ab/x.docx" + nul + "a/y.docx" },
        { "the root and a folder", { "/x.docx", "/b/y.docx" },
            QStringLiteral("/") + nul + "x.docx" + nul + "b/y.docx" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtUserInteraction::joinSelection(c.picked), c.result) << c.name;
}

TEST(AddFiles, SelectionsFromSeveralFoldersListEachFileWithItsOwnPath)
{
    FormHarness h;
    Form1& form = h.start();
    const QChar nul(0);
    // The round trip shows that a result joined from two folders is split back into full paths,
    // keeping /a/z.docx after the /b file.
    h.ui.answerText(QtUserInteraction::joinSelection(
        { QStringLiteral("/a/x.docx"), QStringLiteral("/b/y.docx"), QStringLiteral("/a/z.docx") }));
    form.PushButton3->click();
    h.ui.take();
    EXPECT_EQ(entries(form), (QStringList { "/a/x.docx", "/b/y.docx", "/a/z.docx" }));
    // No message follows a successful add.
    EXPECT_FALSE(h.ui.hasPrompts());
}

// The real dialog of the window's own seam, driven as a user would drive it.
struct RealDialog : testing::Test {
    FakeWordRegistration word;
    QtUserInteraction ui;
    QTemporaryDir appFolder;
    QTemporaryDir files;
    std::unique_ptr<Form1> form;

    void SetUp() override
    {
        // The form is built in SetUp, once the interaction object and both temporary folders
        // exist.
        form = std::make_unique<Form1>(Form1Environment { ui, appFolder.path(), [] { return 1; } });
    }
    QString make(const QString& relative) const
    {
        // Creates any missing parent folders and an empty file, and returns the full path.
        const QString path = files.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    // The names the dialog shows in its folder once it has read it.
    static QStringList shownNames(QFileDialog& dialog)
    {
        // The list is found by its object name; a dialog without such a child yields an empty
        // list.
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        if (!view)
            return {};
        // The folder is read in the background: wait until what it shows stays the same.
        QStringList names;
        int steady = 0;
        // Polls up to 300 times at 10 ms, about 3 s, and stops after 10 rounds in a row that show
        // the same names. An empty view never counts as steady, so an empty folder uses the full
        // wait.
        for (int i = 0; i < 300 && steady < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
            const QModelIndex root = view->rootIndex();
            QStringList now;
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                now << view->model()->index(row, 0, root).data().toString();
            steady = !now.isEmpty() && now == names ? steady + 1 : 0;
            names = now;
        }
        // QString sorting is case-sensitive, which is why "B.DOCX" comes before "a.docx" in the
        // expectations.
        names.sort();
        return names;
    }
};

TEST_F(RealDialog, TheFilterShowsItsDesignedCaptionAndMatchesNamesOfAnyCase)
{
    for (const char* name : { "a.docx", "B.DOCX", "c.Doc", "d.dOt", "e.txt", "f.pdf" })
        make(QLatin1String(name));
    QStringList filters;
    QStringList wordNames;
    QStringList allNames;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Any other modal window is closed so the click can return.
        if (!dialog) {
            modal->close();
            return;
        }
        filters = dialog->nameFilters();
        dialog->setDirectory(files.path());
        wordNames = shownNames(*dialog);
        // value(1) is the second filter, or an empty string if there is none.
        dialog->selectNameFilter(filters.value(1));
        allNames = shownNames(*dialog);
        // Rejecting the dialog is a cancel, which is why the list stays empty at the end.
        dialog->reject();
    });
    form->PushButton3->click();
    ASSERT_TRUE(driver.sawDialog());
    EXPECT_EQ(filters, (QStringList { "Word Documents (*.do*)", "All Files (*)" }));
    // "*.do*" is matched regardless of case, so .DOCX, .Doc and .dOt all show, while .txt and .pdf
    // do not.
    EXPECT_EQ(wordNames, (QStringList { "B.DOCX", "a.docx", "c.Doc", "d.dOt" }));
    EXPECT_EQ(allNames, (QStringList { "B.DOCX", "a.docx", "c.Doc", "d.dOt", "e.txt", "f.pdf" }));
    EXPECT_EQ(form->fileList()->EntryCount(), 0);
}

TEST_F(RealDialog, NamesTypedWithTheirFoldersAreListedWithTheirOwnPaths)
{
    // Same names in the first folder: the wrong file would be listed if the folder were shared.
    const QString x = make(QStringLiteral("a/x.docx"));
    const QString y = make(QStringLiteral("b/y.docx"));
    make(QStringLiteral("a/y.docx"));
    QStringList picked;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // The name box is found by its object name; without it the dialog is closed.
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            modal->close();
            return;
        }
        // The dialog opens on folder a, which also holds a y.docx. Resolving the typed name
        // against that folder would therefore pick a/y.docx instead of y.
        dialog->setDirectory(files.path() + QStringLiteral("/a"));
        // Pasted into the name box while it has the focus, as a user does: the dialog then
        // picks the named files in its list, each from its own folder, and keeps the text.
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        QTest::qWait(50);
        name->setText(QStringLiteral("\"%1\" \"%2\"").arg(x, y));
        QTest::qWait(100);
        picked = dialog->selectedFiles();
        // accept is called as a slot by name.
        QMetaObject::invokeMethod(dialog, "accept"); // what its Open button does
    });
    form->PushButton3->click();
    ASSERT_TRUE(driver.sawDialog());
    // selectedFiles gives the full paths in the order they were typed.
    EXPECT_EQ(picked, (QStringList { x, y }));
    EXPECT_EQ(entries(*form), (QStringList { x, y }));
}
}
