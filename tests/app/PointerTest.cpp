/*
 * Checks the pointer value the main window chooses as the mouse moves over its surfaces, and how
 * the hand pointer file HAND-M.CUR in the application folder is loaded. The fixture looks up
 * widgets by object name, sends synthetic mouse-move events to an empty spot on each, and writes
 * pointer files before the window starts. The window's pointer() holds the number that moves set,
 * while hasCustomCursor and cursor() show whether the file loaded and what Qt displays.
 */
#include "FormHarness.h"

#include "CheckBox.h"
#include "CursorFile.h"
#include "FileListView.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "ProgressBar.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// Marks a surface whose move leaves the pointer value as it was.
constexpr int kUnchanged = -1;

struct PointerFixture : testing::Test {
    FormHarness h;

    QWidget* surface(const QString& name) const
    {
        // The window itself is named by the string Form1; every other surface is found among its
        // child widgets by object name.
        return name == QStringLiteral("Form1") ? h.form.get() : h.form->findChild<QWidget*>(name);
    }
    // Moves the mouse onto a spot of the surface itself, clear of the controls inside it.
    void moveOver(QWidget* w) const
    {
        // A list view receives mouse moves on its viewport, so the event is sent there instead.
        QWidget* target = w == h.form->ListView1 ? h.form->ListView1->viewport() : w;
        // A point 3 pixels in from the bottom-right corner, or (2, 2) on the window, is meant to
        // miss child controls; the assertion below fails the test if it does not.
        QPoint at(target->width() - 3, target->height() - 3);
        if (w == h.form.get())
            at = QPoint(2, 2);
        ASSERT_EQ(target->childAt(at), nullptr) << w->objectName().toStdString();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
    void placePointer(const QByteArray& bytes) const
    {
        QFile f(h.appFolder.path() + QStringLiteral("/HAND-M.CUR"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(PointerFixture, EachSurfaceSetsItsPointerExceptOverTheHourglass)
{
    struct Surface {
        const char* name;
        int sets;
    };
    const Surface surfaces[] = {
        { "PushButton1", 99 },
        { "PushButton3", 99 },
        { "PushButton4", 99 },
        { "PushButton5", 99 },
        { "PushButton6", 99 },
        { "PushButton7", 99 },
        { "Form1", 0 },
        { "Frame1", 0 },
        { "Frame2", 0 },
        { "Frame3", 0 },
        { "Frame5", 0 },
        { "Option1", 0 },
        { "Option2", 0 },
        { "ListView1", 0 },
        { "Check1", kUnchanged },
        { "Check2", kUnchanged },
        { "Option3", kUnchanged },
        { "Option4", kUnchanged },
        { "Text1", kUnchanged },
        { "ProgressBar1", kUnchanged },
    };
    h.start();
    // The window is shown so widgets have real sizes for the points moveOver picks.
    h.form->show();
    for (const Surface& s : surfaces) {
        for (int current : { 0, 1, 99, 11 }) {
            SCOPED_TRACE(testing::Message() << s.name << " with pointer " << current);
            QWidget* w = surface(QLatin1String(s.name));
            ASSERT_NE(w, nullptr);
            h.form->pointer().set(current);
            moveOver(w);
            // A current value of 11 is kept everywhere, and so is any value over a kUnchanged
            // surface; otherwise the surface's number wins, e.g. Frame1 with current 99 expects 0.
            const int expected = current == 11 || s.sets == kUnchanged ? current : s.sets;
            EXPECT_EQ(h.form->pointer().value(), expected);
        }
    }
}

TEST_F(PointerFixture, AControlWithoutARuleKeepsThePointerItsFrameWouldReset)
{
    h.start();
    h.form->show();
    h.form->pointer().set(WindowPointer::Custom);
    OptionsPanel& o = *h.form->options();
    // Over Check1 the move is Check1's own, not Frame1's, even when the frame hears of it.
    const QPoint inFrame = o.Check1->geometry().center();
    QMouseEvent move(QEvent::MouseMove, QPointF(inFrame), QPointF(o.Frame1->mapToGlobal(inFrame)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    // The event goes to Frame1 at a point inside Check1, so the pointer must stay Custom although
    // Frame1 alone would reset it.
    QCoreApplication::sendEvent(o.Frame1, &move);
    EXPECT_EQ(h.form->pointer().value(), WindowPointer::Custom);
}

TEST_F(PointerFixture, TheHandPointerIsLoadedFromTheApplicationFolder)
{
    // Copies the HAND-M.CUR the build puts beside the test program into the scratch application
    // folder, from which the window reads it.
    QFile source(QCoreApplication::applicationDirPath() + QStringLiteral("/HAND-M.CUR"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    placePointer(source.readAll());
    h.start();
    h.form->show();
    EXPECT_TRUE(h.form->pointer().hasCustomCursor());
    moveOver(h.form->PushButton3);
    EXPECT_EQ(h.form->cursor().shape(), Qt::BitmapCursor);
    // Hot spot (12, 1) is the one ResourcesTest reads from the same shipped file.
    EXPECT_EQ(h.form->cursor().hotSpot(), QPoint(12, 1));
    moveOver(h.form->options()->Frame2);
    // Frame2 sets the plain value, so the displayed cursor goes back to the arrow.
    EXPECT_EQ(h.form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST_F(PointerFixture, WithoutTheFileTheButtonsShowTheDefaultPointer)
{
    h.start();
    h.form->show();
    EXPECT_FALSE(h.form->pointer().hasCustomCursor());
    moveOver(h.form->PushButton5);
    // The value still becomes Custom without the file, but Qt shows the arrow.
    EXPECT_EQ(h.form->pointer().value(), WindowPointer::Custom);
    EXPECT_EQ(h.form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PointerFixture, AnUnreadablePointerFileIsReportedAtStep104)
{
    placePointer("not a cursor at all");
    h.start();
    // The load failure is the first prompt: it names the file and start-up step 104, and the
    // window starts without the custom cursor.
    const auto report = h.ui.take();
    EXPECT_TRUE(report.text.startsWith(
        QStringLiteral("Invalid picture: ") + h.appFolder.path() + QStringLiteral("/HAND-M.CUR")));
    EXPECT_TRUE(report.text.contains(QStringLiteral("Form1.Form_Load at line 104\r")));
    EXPECT_FALSE(h.form->pointer().hasCustomCursor());
}
}
