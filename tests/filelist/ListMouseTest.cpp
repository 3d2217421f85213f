/*
 * Drives drag-and-drop reordering of the file list with synthetic mouse events and checks the
 * results. The first test calls ListMouse::scrollTarget directly; it maps a screen height and the
 * hovered position to the entry to bring into view, where 0 means none. DragFixture fills a form
 * with numbered paths and sends presses, moves and releases to the list's viewport. It then reads
 * the order back as bare numbers. Each later test follows one press, drag and release sequence and
 * checks entry order, the selection, the carried position, scrolling and the list and window
 * pointers.
 */
#include "FormHarness.h"

#include "FileListModel.h"
#include "FileListView.h"
#include "ListMouse.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {
// Heights below 305 pick the entry above the hovered one, 305 to 364 pick none, and 365 or more
// pick the one below. 0 comes back whenever that entry would fall outside 1 to count, as with
// hovered 1 going up or hovered 10 of 10 going down.
TEST(ListScrolling, ScreenHeightAndPositionDecideWhatComesIntoView)
{
    struct Case {
        int screenY, hovered, count, target;
    };
    const Case cases[] = {
        { 300, 5, 10, 4 }, { 300, 1, 10, 0 }, { 0, 2, 10, 1 }, { 304, 2, 10, 1 }, // above 305: the entry above
        { 305, 5, 10, 0 }, { 364, 5, 10, 0 }, // between: nothing
        { 365, 5, 10, 6 }, { 400, 9, 10, 10 }, { 400, 10, 10, 0 }, { 2000, 1, 1, 0 }, // from 365: the entry below
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListMouse::scrollTarget(c.screenY, c.hovered, c.count), c.target)
            << "y " << c.screenY << " over " << c.hovered << " of " << c.count;
}

struct DragFixture : testing::Test {
    FormHarness h;
    Form1* form = nullptr;
    QWidget* rows = nullptr;

    void start(int count)
    {
        form = &h.start();
        for (int i = 1; i <= count; ++i)
            form->fileList()->AppendPath(QStringLiteral("/d/%1.docx").arg(i));
        form->show();
        rows = form->ListView1->viewport();
        // The scroll choice follows this screen cursor height, not the point carried by the
        // events, so 330 keeps every drag in the no-scroll band unless a test moves the cursor.
        QCursor::setPos(0, 330); // between the scrolling heights
    }
    QPoint centre(int position) const
    {
        // Positions are 1-based like the list's own, so position 1 maps to model row 0.
        return form->ListView1->visualRect(form->fileList()->index(position - 1)).center();
    }
    // Three pixels above the viewport's bottom edge, where a short list has no row.
    QPoint below() const { return { 10, rows->height() - 3 }; }
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        // Moves report no changed button, while presses and releases report the left one; held
        // gives what is down during the event.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(rows->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &event);
    }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void dragTo(QPoint at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    void hoverTo(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton); }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 1; i <= form->fileList()->EntryCount(); ++i)
            out << form->fileList()->EntryPath(i).mid(3).chopped(5);
        return out;
    }
    bool fullyVisible(int position) const
    {
        return rows->rect().contains(form->ListView1->visualRect(form->fileList()->index(position - 1)));
    }
};

TEST_F(DragFixture, CarryingTheFirstEntryDownOverThreeRowsPutsItFourth)
{
    start(5);
    // Each step onto the next row exchanges the carried entry with the one under it, so entry 1
    // walks down to position 4 and the selection and carried position follow it.
    press(centre(1));
    for (int position : { 2, 3, 4 })
        dragTo(centre(position));
    EXPECT_EQ(entries(), (QStringList { "2", "3", "4", "1", "5" }));
    EXPECT_EQ(form->ListView1->selectedPosition(), 4);
    EXPECT_EQ(form->listMouse().draggedPosition(), 4);

    // Up again in one jump: the carried entry and the one it lands on change places.
    dragTo(centre(1));
    EXPECT_EQ(entries(), (QStringList { "1", "3", "4", "2", "5" }));
    release(centre(1));
    // Release clears the held-button state, and no prompt was raised along the way.
    EXPECT_FALSE(form->listMouse().listButtonDown());
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST_F(DragFixture, NothingMovesWithoutTheButtonOffTheRowsOrOverAnEqualPath)
{
    start(3);
    // Position 2 now holds the same path as position 1, so the later drag shows that equal paths
    // are never exchanged.
    form->fileList()->SetEntryPath(2, QStringLiteral("/d/1.docx"));
    hoverTo(centre(2)); // no button held
    press(centre(1));
    dragTo(below()); // no entry there
    dragTo(centre(1)); // the carried entry itself
    dragTo(centre(2)); // the same path listed twice
    EXPECT_EQ(entries(), (QStringList { "1", "1", "3" }));
    EXPECT_EQ(form->ListView1->selectedPosition(), 1);
    dragTo(centre(3));
    // Only the move onto a different path at row 3 exchanges, so the entries at 1 and 3 change
    // places.
    EXPECT_EQ(entries(), (QStringList { "3", "1", "1" }));
    release(centre(3));
    dragTo(centre(1)); // released: moves exchange nothing
    EXPECT_EQ(entries(), (QStringList { "3", "1", "1" }));
}

TEST_F(DragFixture, ALaterPressOffTheRowsCarriesTheEntryLastDraggedUntilItIsRemoved)
{
    start(4);
    press(centre(2));
    // After the release, position 2 stays the carried entry, so the later press below the rows
    // still drags it and swaps it with 4.
    release(centre(2));
    press(below());
    dragTo(centre(4));
    release(centre(4));
    EXPECT_EQ(entries(), (QStringList { "1", "4", "3", "2" }));

    form->ListView1->selectPosition(4);
    form->ListView1->RemoveSelectedEntry(); // the carried entry goes
    press(below());
    dragTo(centre(1));
    EXPECT_EQ(entries(), (QStringList { "1", "4", "3" }));
    // With the carried entry removed, a press off the rows carries nothing and the dragged
    // position reads 0.
    EXPECT_EQ(form->listMouse().draggedPosition(), 0);
}

TEST_F(DragFixture, ExchangesNearTheScreenEdgesBringTheNextEntryIntoView)
{
    start(30);
    int last = 1;
    // last ends as the lowest position whose row lies wholly inside the viewport; the assertion
    // checks that the list really overflows the view.
    while (fullyVisible(last + 1))
        ++last;
    ASSERT_TRUE(last > 2 && last < 29) << last;
    const int shown = form->ListView1->verticalScrollBar()->value();

    QCursor::setPos(0, 330); // between the heights: no scrolling
    press(centre(1));
    dragTo(centre(last));
    // In the no-scroll band the exchange leaves the scroll bar where it was.
    EXPECT_EQ(form->ListView1->verticalScrollBar()->value(), shown);
    EXPECT_FALSE(fullyVisible(last + 1));
    release(centre(last));

    QCursor::setPos(0, 400); // low on the screen: the entry below the hovered one
    press(centre(1));
    dragTo(centre(last));
    // At height 400 the exchange onto last asks for last + 1, which the view scrolls into sight.
    EXPECT_TRUE(fullyVisible(last + 1));
    release(centre(last));

    form->ListView1->scrollToBottom();
    int first = 30;
    // From the bottom, first becomes the highest wholly visible row, and dragging up onto it at
    // height 300 asks for first - 1.
    while (fullyVisible(first - 1))
        --first;
    QCursor::setPos(0, 300); // high on the screen: the entry above
    press(centre(first + 1));
    dragTo(centre(first));
    EXPECT_TRUE(fullyVisible(first - 1));
}

TEST_F(DragFixture, PointersOfTheListAndTheWindow)
{
    start(3);
    // Copying drag.ico into the app folder lets the press load a bitmap pointer; the last test
    // runs without the copy.
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/drag.ico"),
        h.appFolder.path() + QStringLiteral("/drag.ico"));
    form->pointer().set(WindowPointer::Custom);
    hoverTo(centre(1));
    // Hovering over the rows turns a Custom window pointer back to Default.
    EXPECT_EQ(form->pointer().value(), WindowPointer::Default);

    press(centre(1));
    EXPECT_EQ(form->ListView1->listPointer().value(), WindowPointer::Custom);
    EXPECT_EQ(rows->cursor().shape(), Qt::BitmapCursor);
    release(centre(1));
    // Release returns the list pointer to a plain arrow.
    EXPECT_EQ(form->ListView1->listPointer().value(), WindowPointer::Arrow);
    EXPECT_EQ(rows->cursor().shape(), Qt::ArrowCursor);

    // The hourglass of a running command stays over the list.
    form->pointer().set(WindowPointer::Hourglass);
    hoverTo(centre(2));
    press(centre(2));
    dragTo(centre(3));
    // The window keeps a Hourglass pointer through a whole drag.
    EXPECT_EQ(form->pointer().value(), WindowPointer::Hourglass);
    release(centre(3));
}

TEST_F(DragFixture, WithoutTheDragPictureTheListShowsTheDefaultPointer)
{
    start(2);
    press(centre(1));
    EXPECT_EQ(form->ListView1->listPointer().value(), WindowPointer::Custom);
    // Without drag.ico the list pointer still reads Custom, but the shape shown stays an arrow,
    // and the drag still works without any prompt.
    EXPECT_EQ(rows->cursor().shape(), Qt::ArrowCursor);
    dragTo(centre(2));
    EXPECT_EQ(entries(), (QStringList { "2", "1" }));
    release(centre(2));
    EXPECT_FALSE(h.ui.hasPrompts());
}
}
