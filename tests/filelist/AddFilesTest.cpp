#include "FormHarness.h"

#include "Failure.h"
#include "FileListModel.h"
#include "QtUserInteraction.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {
QStringList entries(Form1& form)
{
    QStringList out;
    for (int i = 1; i <= form.fileList()->EntryCount(); ++i)
        out << form.fileList()->EntryPath(i);
    return out;
}

TEST(AddFiles, DialogResultBecomesEntriesInItsOrder)
{
    struct Case {
        const char* name;
        QString result;
        QStringList added;
    } cases[] = {
        {"cancel", QString(), {}},
        {"one file, exactly as returned", QStringLiteral("/d/My Docs//a.doc"), {"/d/My Docs//a.doc"}},
        {"several in a folder", QStringLiteral("/d/Docs") + QChar(0) + "b.doc" + QChar(0) + "a.docx",
         {"/d/Docs/b.doc", "/d/Docs/a.docx"}},
        {"several in the root", QStringLiteral("/") + QChar(0) + "a.doc" + QChar(0) + "c.txt", {"/a.doc", "/c.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        Form1& form = h.start();
        h.ui.answerText(c.result);
        form.PushButton3->click();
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
        h.ui.take();
    }
    EXPECT_EQ(entries(form), (QStringList{"/d/a.doc", "/d/a.doc"}));
}

TEST(AddFiles, TooManyFilesIsToldAndAddsNothing)
{
    FormHarness h;
    Form1& form = h.start();
    h.ui.failNextDialog(Failure::DialogResultTooLong);
    form.PushButton3->click();
    h.ui.take();
    const auto message = h.ui.take();
    EXPECT_EQ(message.text, QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."));
    EXPECT_EQ(message.title, QStringLiteral("Clerestine"));
    EXPECT_EQ(message.icon, UserInteraction::Icon::None);
    EXPECT_EQ(form.fileList()->EntryCount(), 0);

    h.ui.failNextDialog(Failure::PermissionDenied);   // any other failure is an error report
    form.PushButton3->click();
    h.ui.take();
    EXPECT_TRUE(h.ui.take().text.contains(QStringLiteral("Form1.PushButton3_Click at line 112\r")));
}

TEST(AddFiles, DialogFiltersMatchNamesOfAnyCaseAndEveryNameForAllFiles)
{
    EXPECT_EQ(QtUserInteraction::qtFilter(QStringLiteral("Word Documents (*.do*)|*.do*|All Files (*.*)|*.*")),
              QStringLiteral("Word Documents (*.do* *.dO* *.Do* *.DO*);;All Files (*)"));
    EXPECT_EQ(QtUserInteraction::joinSelection({}), QString());
    EXPECT_EQ(QtUserInteraction::joinSelection({QStringLiteral("/d/a.doc")}), QStringLiteral("/d/a.doc"));
    EXPECT_EQ(QtUserInteraction::joinSelection({QStringLiteral("/d/a.doc"), QStringLiteral("/d/b.doc")}),
              QStringLiteral("/d") + QChar(0) + "a.doc" + QChar(0) + "b.doc");
    EXPECT_EQ(QtUserInteraction::joinSelection({QStringLiteral("/a.doc"), QStringLiteral("/b.doc")}),
              QStringLiteral("/") + QChar(0) + "a.doc" + QChar(0) + "b.doc");
}
}
