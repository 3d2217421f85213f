/*
 * Tests how the window applies a skin at start-up when a skin file exists under the application
 * folder. A RecordingSkin, registered under SkinComponent::className() by each fixture, logs every
 * component member the window calls and can throw Failure at a chosen one, so tests check the call
 * order and what follows a refusal. Other tests check palette recolouring of frames and option
 * controls, an unregistered component, and pixels of the window drawn with and without the shipped
 * style sheet.
 */
#include "FormHarness.h"

#include "ApplySkin.h"
#include "CheckBox.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "ProgressBar.h"
#include "StyleSheetSkin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// Records the members called, in order, and refuses at a chosen one.
class RecordingSkin : public SkinComponent {
public:
    // calls is held by reference and belongs to the fixture, so the fixture sees every call made
    // on any instance.
    RecordingSkin(QStringList& calls, QString failAt)
        : m_calls(calls)
        , m_failAt(std::move(failAt))
    {
    }
    void LoadSkin(const QString& file, const QString& section) override
    {
        call(QStringLiteral("2"), file + u'|' + section);
    }
    int ApplyOptions() const override
    {
        call(QStringLiteral("1 read"), {});
        // Returns 6; the expected calls show the window then writes 7.
        return 6;
    }
    void setApplyOptions(int options) override { call(QStringLiteral("1 write"), QString::number(options)); }
    void setApplyColors(bool on) override
    {
        call(QStringLiteral("5"), on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void setApplyMetrics(bool on) override
    {
        call(QStringLiteral("10"), on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void ApplyWindow(QWidget* window) override { call(QStringLiteral("3"), window->objectName()); }

private:
    // Each call is logged by its code and arguments before the refusal check, so the refused call
    // is the last entry in the log.
    void call(const QString& member, const QString& args) const
    {
        m_calls << (args.isEmpty() ? member : member + u' ' + args);
        // Only the code equal to m_failAt throws; an empty failAt matches none.
        if (member == m_failAt)
            throw Failure(QStringLiteral("The skin refused member %1").arg(member));
    }
    QStringList& m_calls;
    QString m_failAt;
};

struct SkinFixture : testing::Test {
    FormHarness h;
    QStringList calls;
    QString failAt;

    // The factory reads calls and failAt through this when the window creates the component, so a
    // failAt set between starts applies to the next instance.
    ScopedComponent skin { SkinComponent::className(),
        [this] { return std::make_shared<RecordingSkin>(calls, failAt); } };
    void placeSkin(const QByteArray& sheet = "QWidget#Form1 { background-color: #e6ebf2; }") const
    {
        QDir().mkpath(h.appFolder.path() + QStringLiteral("/x"));
        QFile f(SkinFilePath(h.appFolder.path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sheet);
    }
    // Surfaces the skin file turns to the button face colour.
    QList<QWidget*> recoloured() const
    {
        OptionsPanel& o = *h.form->options();
        return { h.form.get(), o.Frame1, o.Frame2, o.Frame3, o.Frame5, o.Check1, o.Check2, o.Option1, o.Option2,
            o.Option3, o.Option4 };
    }
    // Controls the skin must leave without an auto-filled background.
    QList<QWidget*> untouched() const
    {
        return { h.form->PushButton1, h.form->PushButton7, h.form->options()->Text1, h.form->ProgressBar1 };
    }
};

QColor background(QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

TEST_F(SkinFixture, WithoutTheSkinFileTheWindowStaysWhite)
{
    h.start();
    for (QWidget* w : recoloured())
        EXPECT_EQ(background(w), QColor(Qt::white)) << w->objectName().toStdString();
    // Without the file the component is never called, no instance is kept and no style sheet is
    // set.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(h.form->SkinFramework1, nullptr);
    EXPECT_TRUE(h.form->styleSheet().isEmpty());
}

TEST_F(SkinFixture, TheSkinFileRecoloursTheSurfacesThenCallsTheComponentInOrder)
{
    placeSkin();
    h.start();
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (QWidget* w : recoloured())
        EXPECT_EQ(background(w), buttonFace) << w->objectName().toStdString();
    for (QWidget* w : untouched())
        EXPECT_FALSE(w->autoFillBackground()) << w->objectName().toStdString();
    // Load the file with an empty section, read the options, write 7, turn colours and metrics on,
    // then apply to the window named Form1.
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("2 ") + SkinFilePath(h.appFolder.path()) + u'|', "1 read", "1 write 7", "5 true",
            "10 true", "3 Form1" }));
    EXPECT_NE(h.form->SkinFramework1, nullptr);
}

TEST_F(SkinFixture, ARefusingMemberEndsTheSkinThereAndTheStartUpGoesOn)
{
    placeSkin();
    // Codes in call order; refusing at index i leaves exactly i + 1 logged calls.
    const QStringList order { "2", "1 read", "1 write", "5", "10", "3" };
    for (qsizetype i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].toStdString());
        calls.clear();
        failAt = order[i];
        h.start();
        ASSERT_EQ(calls.size(), i + 1);
        EXPECT_TRUE(calls.last().startsWith(order[i]));
        const auto report = h.ui.take();
        EXPECT_TRUE(report.text.startsWith(QStringLiteral("The skin refused member ")));
        // Every refusal is reported at start-up step 100, whichever member refused.
        EXPECT_TRUE(report.text.contains(QStringLiteral("Form1.Form_Load at line 100\r")));
        // The colours changed before the component was called stay changed.
        EXPECT_EQ(background(h.form->options()->Frame1), QApplication::palette().color(QPalette::Button));
        EXPECT_EQ(h.form->windowTitle(), QStringLiteral("Clerestine"));
    }
}

TEST_F(SkinFixture, AMissingSkinComponentIsReportedAtStepOneHundred)
{
    // Keeps the class unregistered for the rest of the test, so the report names it.
    const auto missing = ScopedComponent::absent(SkinComponent::className());
    placeSkin();
    h.start();
    const auto report = h.ui.take();
    EXPECT_TRUE(report.text.contains(SkinComponent::className()));
    EXPECT_TRUE(report.text.contains(QStringLiteral(" at line 100\r")));
}

TEST_F(SkinFixture, TheShippedSkinDrawsTheWindow)
{
    RegisterSkinComponent();
    QImage plain;
    {
        h.start();
        h.form->show();
        plain = h.form->grab().toImage();
    }
    QDir().mkpath(h.appFolder.path() + QStringLiteral("/x"));
    ASSERT_TRUE(QFile::copy(
        QCoreApplication::applicationDirPath() + QStringLiteral("/x/o.cjs"), SkinFilePath(h.appFolder.path())));
    h.start();
    h.form->show();
    EXPECT_FALSE(h.ui.hasPrompts());
    const QImage skinned = h.form->grab().toImage();

    // (3, 3) is expected to lie on the bare window surface: white without the skin, #e6ebf2 with
    // the shipped one.
    const QPoint windowSurface(3, 3);
    EXPECT_EQ(QColor(plain.pixel(windowSurface)), QColor(Qt::white));
    EXPECT_EQ(QColor(skinned.pixel(windowSurface)), QColor(0xe6, 0xeb, 0xf2));
    // Each button is sampled a few pixels from a known point, and one channel must exceed red by
    // more than 40.
    const QColor start = skinned.pixel(h.form->PushButton7->geometry().center() + QPoint(0, 6));
    EXPECT_GT(start.green(), start.red() + 40) << "the start button is green";
    const QColor add = skinned.pixel(h.form->PushButton3->geometry().topLeft() + QPoint(12, 6));
    EXPECT_GT(add.blue(), add.red() + 40) << "the other buttons are blue";
}
}
