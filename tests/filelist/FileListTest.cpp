/*
 * Tests FileListModel on its own for one-based positions, kept duplicates, out-of-range failures
 * and exact path matching. It then tests the window's list view: removal by the Delete key and by
 * double-clicks, including ones landing beside the entries. It also covers the tooltip for cut-off
 * paths and commands ignored while the hourglass pointer shows. ListFixture starts each view test
 * with three entries in a shown window.
 */
#include "FormHarness.h"

#include "Failure.h"
#include "FileListModel.h"
#include "FileListView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {
TEST(FileListModel, PositionsAreOneBasedAndDuplicatesStay)
{
    FileListModel list;
    EXPECT_EQ(list.EntryCount(), 0);
    // a.doc is appended twice and ends up at positions 1 and 3.
    for (const char* p : { "/d/a.doc", "/d/b.doc", "/d/a.doc", "/d/c.doc" })
        list.AppendPath(QLatin1String(p));
    EXPECT_EQ(list.EntryCount(), 4);
    EXPECT_EQ(list.EntryPath(1), QStringLiteral("/d/a.doc"));
    EXPECT_EQ(list.EntryPath(3), QStringLiteral("/d/a.doc"));

    // Removing position 2 moves later entries up: the second a.doc becomes 2 and c.doc becomes 3.
    list.RemoveEntry(2);
    EXPECT_EQ(list.EntryCount(), 3);
    EXPECT_EQ(list.EntryPath(2), QStringLiteral("/d/a.doc"));
    EXPECT_EQ(list.EntryPath(3), QStringLiteral("/d/c.doc"));

    // With three entries left, only 1 to 3 are valid. Reading 0, 4 or -1 fails with
    // IndexOutOfBounds, and removing them fails with a Failure.
    for (int bad : { 0, 4, -1 }) {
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
    // Matching is by exact string: a different case, a doubled slash or a trailing space all count
    // as a different path. An empty model does not contain a null string.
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
        // The entries are added before show, so the view lays out their rows.
        for (const char* p : { "/d/1.docx", "/d/2.docx", "/d/3.docx" })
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
        // Model rows are zero-based, so position p is row p - 1.
        return form->ListView1->visualRect(form->fileList()->index(position - 1)).center();
    }
};

TEST_F(ListFixture, DeleteKeyAndDoubleClickRemoveTheSelectedEntry)
{
    form->ListView1->selectPosition(2);
    form->ListView1->setFocus();
    // Backspace leaves the list as it is; only Delete removes.
    QTest::keyClick(form->ListView1, Qt::Key_Backspace); // other keys do nothing
    EXPECT_EQ(entries().size(), 3);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    EXPECT_EQ(entries(), (QStringList { "/d/1.docx", "/d/3.docx" }));

    form->ListView1->selectPosition(2);
    // Below the last entry: the selected entry goes all the same.
    const QPoint empty(10, form->ListView1->viewport()->height() - 5);
    QTest::mouseDClick(form->ListView1->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(entries(), (QStringList { "/d/1.docx" }));

    QTest::mouseDClick(form->ListView1->viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_TRUE(entries().isEmpty());
    // Pressing Delete on an empty list raises no prompt, which the end of the test checks.
    QTest::keyClick(form->ListView1, Qt::Key_Delete); // empty list: nothing, no message
    EXPECT_FALSE(h.ui.hasPrompts());
}

// A double-click as the window system delivers it: press, release, press, release, sent to
// the window, so Qt itself turns the second press into the double-click. (The widget form
// of mouseDClick sends the double-click event alone, which hides the first click.)
void doubleClickAsTheUserDoes(Form1& form, const QPoint& viewportPos)
{
    // The events go to the window handle, so the point is mapped from viewport coordinates to the
    // form's.
    const QPoint at = form.ListView1->viewport()->mapTo(&form, viewportPos);
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, at);
}

TEST_F(ListFixture, ClickThenDoubleClickBesideTheEntriesRemovesTheSelectedOne)
{
    // Waits until the window is shown on screen, so window events arrive and the row geometry is
    // in place.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const int columnWidth = form->ListView1->columnWidth(0);
    // The second case needs room to the right of the column inside the viewport.
    ASSERT_LT(columnWidth + 10, form->ListView1->viewport()->width());
    struct Case {
        const char* name;
        int selected;
        std::function<QPoint()> place;
        QStringList left;
    } cases[] = {
        { "below the last entry", 2, [&] { return QPoint(10, form->ListView1->viewport()->height() - 5); },
            { "/d/1.docx", "/d/3.docx" } },
        { "right of the column on another row", 2, [&] { return QPoint(columnWidth + 5, rowCentre(1).y()); },
            { "/d/1.docx", "/d/3.docx" } },
        { "on another entry: the first click selects it", 2, [&] { return rowCentre(3); },
            { "/d/1.docx", "/d/2.docx" } },
        { "below the entries with nothing selected", 0,
            [&] { return QPoint(10, form->ListView1->viewport()->height() - 5); },
            { "/d/1.docx", "/d/2.docx", "/d/3.docx" } },
    };
    // In the third case the first click selects entry 3, which the double-click then removes. With
    // nothing selected, the double-click removes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is refilled each round, because the previous case removed an entry.
        form->fileList()->ClearEntries();
        for (const char* p : { "/d/1.docx", "/d/2.docx", "/d/3.docx" })
            form->fileList()->AppendPath(QLatin1String(p));
        if (c.selected > 0)
            form->ListView1->selectPosition(c.selected);
        else
            form->ListView1->clearSelection();
        doubleClickAsTheUserDoes(*form, c.place());
        EXPECT_EQ(entries(), c.left);
    }
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST_F(ListFixture, TheDesignedTooltipShowsEverywhereWithTheFullPathOverCutEntries)
{
    const QString designed = FileListView::designedToolTip();
    const QString longPath = QStringLiteral("/home/someone/Documents/") + QString(120, u'x') + QStringLiteral(".docx");
    form->fileList()->AppendPath(longPath);
    FileListView& list = *form->ListView1;
    EXPECT_EQ(list.toolTip(), designed);
    // The model gives no tooltip of its own; the view builds it.
    EXPECT_EQ(form->fileList()->index(0).data(Qt::ToolTipRole), QVariant());
    EXPECT_EQ(list.toolTipAt(rowCentre(1)), designed); // fits: no path
    // The fourth row holds the long path. Because it is cut short, its full path precedes the
    // designed tip on a line of its own.
    EXPECT_EQ(list.toolTipAt(rowCentre(4)), longPath + QLatin1Char('\n') + designed); // cut short
    EXPECT_EQ(list.toolTipAt(QPoint(10, list.viewport()->height() - 3)), designed); // below the entries

    // A narrow column cuts even a short path; widened again, it fits.
    const int designedWidth = list.columnWidth(0);
    // At 30 pixels even "/d/1.docx" no longer fits.
    list.setColumnWidth(0, 30);
    EXPECT_EQ(list.toolTipAt(QPoint(10, rowCentre(1).y())), QStringLiteral("/d/1.docx\n") + designed);
    list.setColumnWidth(0, designedWidth);
    EXPECT_EQ(list.toolTipAt(QPoint(10, rowCentre(1).y())), designed);

    // What Qt really shows on a tooltip event over the cut entry.
    list.setColumnWidth(0, 200);
    // The event carries the position both in viewport coordinates and in global coordinates.
    QHelpEvent help(QEvent::ToolTip, rowCentre(4), list.viewport()->mapToGlobal(rowCentre(4)));
    QApplication::sendEvent(list.viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longPath + QLatin1Char('\n') + designed);
    // The tooltip is hidden so it cannot carry over into later tests.
    QToolTip::hideText();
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
    // While the hourglass shows, Delete, double-click and PushButton5 all leave the three entries
    // alone.
    form->pointer().set(WindowPointer::Hourglass);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    QTest::mouseDClick(form->ListView1->viewport(), Qt::LeftButton, {}, rowCentre(1));
    form->PushButton5->click();
    EXPECT_EQ(entries().size(), 3);

    form->pointer().set(WindowPointer::Default);
    form->ListView1->selectPosition(1);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    EXPECT_EQ(entries().size(), 2);
    // Once the pointer is back to default, PushButton5 clears the two remaining entries.
    form->PushButton5->click();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(h.ui.hasPrompts());
}
}
