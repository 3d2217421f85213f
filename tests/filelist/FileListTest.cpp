#include "FormHarness.h"

#include "Failure.h"
#include "FileListModel.h"
#include "FileListView.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
TEST(FileListModel, PositionsAreOneBasedAndDuplicatesStay)
{
    FileListModel list;
    EXPECT_EQ(list.EntryCount(), 0);
    for (const char* p : {"/d/a.doc", "/d/b.doc", "/d/a.doc", "/d/c.doc"})
        list.AppendPath(QLatin1String(p));
    EXPECT_EQ(list.EntryCount(), 4);
    EXPECT_EQ(list.EntryPath(1), QStringLiteral("/d/a.doc"));
    EXPECT_EQ(list.EntryPath(3), QStringLiteral("/d/a.doc"));

    list.RemoveEntry(2);
    EXPECT_EQ(list.EntryCount(), 3);
    EXPECT_EQ(list.EntryPath(2), QStringLiteral("/d/a.doc"));
    EXPECT_EQ(list.EntryPath(3), QStringLiteral("/d/c.doc"));

    for (int bad : {0, 4, -1}) {
        try {
            list.EntryPath(bad);
            ADD_FAILURE() << "position " << bad << " was read";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), Failure::IndexOutOfBounds);
        }
        EXPECT_THROW(list.RemoveEntry(bad), Failure);
    }
    list.ClearEntries();
    EXPECT_EQ(list.EntryCount(), 0);
}

TEST(FileListModel, ContainsComparesExactly)
{
    FileListModel list;
    list.AppendPath(QStringLiteral("/Docs/a.doc"));
    EXPECT_TRUE(list.ListContainsPath(QStringLiteral("/Docs/a.doc")));
    EXPECT_FALSE(list.ListContainsPath(QStringLiteral("/docs/a.doc")));
    EXPECT_FALSE(list.ListContainsPath(QStringLiteral("/Docs//a.doc")));
    EXPECT_FALSE(list.ListContainsPath(QStringLiteral("/Docs/a.doc ")));
    EXPECT_FALSE(FileListModel().ListContainsPath(QString()));
}

struct ListFixture : testing::Test {
    FormHarness h;
    Form1* form = nullptr;
    void SetUp() override
    {
        form = &h.start();
        for (const char* p : {"/d/1.docx", "/d/2.docx", "/d/3.docx"})
            form->fileList()->AppendPath(QLatin1String(p));
        form->show();
    }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 1; i <= form->fileList()->EntryCount(); ++i)
            out << form->fileList()->EntryPath(i);
        return out;
    }
    QPoint rowCentre(int position) const
    {
        return form->ListView1->visualRect(form->fileList()->index(position - 1)).center();
    }
};

TEST_F(ListFixture, DeleteKeyAndDoubleClickRemoveTheSelectedEntry)
{
    form->ListView1->selectPosition(2);
    form->ListView1->setFocus();
    QTest::keyClick(form->ListView1, Qt::Key_Backspace);   // other keys do nothing
    EXPECT_EQ(entries().size(), 3);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    EXPECT_EQ(entries(), (QStringList{"/d/1.docx", "/d/3.docx"}));

    form->ListView1->selectPosition(2);
    // Below the last entry: the selected entry goes all the same.
    const QPoint empty(10, form->ListView1->viewport()->height() - 5);
    QTest::mouseDClick(form->ListView1->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(entries(), (QStringList{"/d/1.docx"}));

    QTest::mouseDClick(form->ListView1->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_TRUE(entries().isEmpty());
    QTest::keyClick(form->ListView1, Qt::Key_Delete);   // empty list: nothing, no message
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST_F(ListFixture, NoSelectionRemovesNothing)
{
    form->ListView1->clearSelection();
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(ListFixture, CommandsWaitWhileTheHourglassShows)
{
    form->ListView1->selectPosition(1);
    form->pointer().set(WindowPointer::Hourglass);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    QTest::mouseDClick(form->ListView1->viewport(), Qt::LeftButton, {}, rowCentre(1));
    form->PushButton5->click();
    EXPECT_EQ(entries().size(), 3);

    form->pointer().set(WindowPointer::Default);
    form->ListView1->selectPosition(1);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    EXPECT_EQ(entries().size(), 2);
    form->PushButton5->click();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(h.ui.hasPrompts());
}
}
