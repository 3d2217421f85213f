/*
 * Checks the main window against its design: each control's parent, place, caption and font from a
 * table given in twips, and the fixed, white, centred window. It also checks the tab order, the
 * file list's single column and tooltip, and that the two option groups work apart. Each test
 * starts its own form through FormHarness, so no state passes between tests.
 */
#include "FormHarness.h"

#include "FileListModel.h"
#include "FileListView.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>

#include <gtest/gtest.h>

namespace {
// One designed control: object name, expected caption (nullptr skips the check), parent's object
// name, geometry in twips relative to that parent, and font size in points.
struct ControlRow {
    const char* name;
    const char* caption;
    const char* container;
    int left, top, width, height; // twips
    double points;
};

// The window as designed: caption, container and place of every control.
const ControlRow kControls[] = {
    { "ListView1", nullptr, "Form1", 120, 120, 7800, 1575, 9 },
    { "PushButton3", "Add Word File(s)", "Form1", 120, 1780, 3840, 405, 11.25 },
    { "PushButton6", "Add All Word File(s) In Folder", "Form1", 4080, 1780, 3840, 405, 11.25 },
    { "PushButton5", "Clear List", "Form1", 120, 2290, 3840, 405, 11.25 },
    { "PushButton1", "Load Sample/Example Files", "Form1", 4080, 2290, 3840, 405, 11.25 },
    { "Frame1", "Remove Options", "Form1", 120, 2760, 7800, 1030, 9 },
    { "Check1", "Remove headers", "Frame1", 240, 300, 2055, 255, 9 },
    { "Check2", "Remove footers", "Frame1", 240, 650, 2055, 255, 9 },
    { "Frame2", "Page Options", "Form1", 120, 3855, 7800, 1030, 9 },
    { "Option1", "Remove from all pages", "Frame2", 240, 300, 3975, 255, 9 },
    { "Option2", "Remove from first page only", "Frame2", 240, 650, 4335, 255, 9 },
    { "Frame5", "Save Option", "Form1", 120, 4950, 7800, 1815, 9 },
    { "Option3", "Save results to this folder:", "Frame5", 240, 300, 3615, 255, 9 },
    { "Frame3", "", "Frame5", 480, 510, 6840, 810, 9 },
    { "Text1", nullptr, "Frame3", 240, 300, 5670, 345, 9 },
    { "PushButton4", "...", "Frame3", 6000, 300, 600, 345, 11.25 },
    { "Option4", "Save results in folder of original file", "Frame5", 240, 1410, 3615, 255, 9 },
    { "PushButton7", "Start Removing", "Form1", 120, 6890, 7800, 405, 11.25 },
    { "ProgressBar1", "Progress Bar", "Form1", 120, 7410, 7800, 405, 9 },
};

// 15 twips per pixel, i.e. 1440 twips per inch at 96 pixels per inch; e.g. 1780 twips is 118.67,
// rounded to 119 px.
int px(int twips)
{
    return qRound(twips / 15.0);
}

// Only buttons, group boxes and progress bars carry a caption here; any other widget gives empty
// text, which is why the list and the text box have nullptr captions.
QString captionOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* p = qobject_cast<QProgressBar*>(w))
        return p->text();
    return {};
}

TEST(Form1Layout, EveryControlAtItsPlaceWithCaptionAndFont)
{
    FormHarness h;
    Form1& form = h.start();
    for (const auto& row : kControls) {
        SCOPED_TRACE(row.name);
        auto* w = form.findChild<QWidget*>(QLatin1String(row.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(row.container));
        // Geometry is relative to the parent widget, so controls inside a frame are placed by
        // offsets within that frame.
        EXPECT_EQ(w->geometry(), QRect(px(row.left), px(row.top), px(row.width), px(row.height)));
        if (row.caption) {
            EXPECT_EQ(captionOf(w), QString::fromUtf8(row.caption));
        }
        // Every control, the list and the text box included, must be bold Arial.
        EXPECT_EQ(w->font().family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), row.points);
        EXPECT_TRUE(w->font().bold());
    }
}

TEST(Form1Layout, WindowIsFixedWhiteCentredAndTitled)
{
    FormHarness h;
    Form1& form = h.start();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Clerestine"));
    EXPECT_EQ(h.ui.applicationTitle(), QStringLiteral("Clerestine"));
    EXPECT_EQ(form.size(), QSize(536, 529));
    // Equal minimum and maximum sizes keep the window from being resized, and the maximize hint is
    // off as well.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    // Frames and check and option buttons must also paint white so they do not stand out from the
    // form.
    for (const char* name :
        { "Frame1", "Frame2", "Frame3", "Frame5", "Check1", "Check2", "Option1", "Option2", "Option3", "Option4" })
        EXPECT_EQ(form.findChild<QWidget*>(QLatin1String(name))->palette().color(QPalette::Window), QColor(Qt::white))
            << name;
    // Centred within the available area of the primary screen, allowing one pixel for rounding.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(form.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form.geometry().center().y() - screen.center().y()), 1);
}

TEST(Form1Layout, TabOrderFollowsTheDesign)
{
    FormHarness h;
    Form1& form = h.start();
    // The designed order is not the on-screen order; e.g. Check2 comes before Check1, and
    // PushButton7 before PushButton5.
    const char* order[] = { "ListView1", "Check2", "Check1", "Option2", "Option1", "PushButton3", "PushButton6",
        "PushButton7", "PushButton5", "PushButton1", "Option3", "Option4", "Text1", "PushButton4" };
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget* w = form.findChild<QWidget*>(QLatin1String(order[i]));
        QWidget* next = w->nextInFocusChain();
        // Widgets that take no focus, such as frames and the progress bar, are skipped so only
        // focusable controls are compared.
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), QLatin1String(order[i + 1])) << "after " << order[i];
    }
}

TEST(Form1Layout, ListHasOneCaptionedColumnAndItsTooltip)
{
    FormHarness h;
    Form1& form = h.start();
    EXPECT_EQ(form.ListView1->model()->columnCount(), 1);
    EXPECT_EQ(
        form.fileList()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral(" Word File(s)"));
    // 7000 twips is 466.67, so the column is 467 px wide.
    EXPECT_EQ(form.ListView1->columnWidth(0), px(7000));
    EXPECT_EQ(form.ListView1->toolTip(),
        QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
                       "window to reveal full names."));
    EXPECT_EQ(form.fileList()->EntryCount(), 0);
}

TEST(Form1Layout, OptionGroupsAreMutuallyExclusive)
{
    FormHarness h;
    Form1& form = h.start();
    auto* o1 = form.findChild<QAbstractButton*>(QStringLiteral("Option1"));
    auto* o2 = form.findChild<QAbstractButton*>(QStringLiteral("Option2"));
    auto* o3 = form.findChild<QAbstractButton*>(QStringLiteral("Option3"));
    auto* o4 = form.findChild<QAbstractButton*>(QStringLiteral("Option4"));
    // Clicking Option2 clears only Option1; Option3 staying checked shows the save options form a
    // separate group.
    o2->click();
    EXPECT_TRUE(o2->isChecked());
    EXPECT_FALSE(o1->isChecked());
    EXPECT_TRUE(o3->isChecked()); // the other group is not touched
    // Option4 clears Option3 but leaves the page choice Option2 as it was.
    o4->click();
    EXPECT_FALSE(o3->isChecked());
    EXPECT_TRUE(o2->isChecked());
}
}
