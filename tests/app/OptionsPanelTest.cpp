/*
 * Drives the options panel of a freshly started window through clicks, typing and restarts, and
 * reads back what lands in the settings store through TestSettings. Each test starts the window
 * with FormHarness, acts on a control, then checks both the raw stored strings and the panel's
 * accessors such as removeHeaders or outputFolder. Calling h.start() again rebuilds the window
 * over the same store, so any value seen after a restart was read back from settings rather than
 * kept in memory.
 */
#include "FormHarness.h"

#include "CheckBox.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "TestSettings.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
TEST(OptionsPanel, EveryClickWritesTheWholeGroupAtOnce)
{
    FormHarness h;
    OptionsPanel& o = *h.start().options();

    // Option1 and Option2 form one group: clicking one stores "True" for it and "False" for the
    // other in the same click.
    o.Option2->click();
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Option1")), QStringLiteral("False"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Option2")), QStringLiteral("True"));
    o.Option1->click();
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Option1")), QStringLiteral("True"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Option2")), QStringLiteral("False"));

    // In a fresh store both boxes start ticked, so one click each clears them; the store keeps "0"
    // or "1" while removeHeaders gives a bool.
    o.Check1->click();
    o.Check2->click();
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Remove Headers")), QStringLiteral("0"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Remove Footers")), QStringLiteral("0"));
    EXPECT_FALSE(o.removeHeaders());
    o.Check1->click();
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Remove Headers")), QStringLiteral("1"));
    EXPECT_TRUE(o.removeHeaders());
}

TEST(OptionsPanel, SaveChoiceEnablesTheFolderBoxAndSurvivesARestart)
{
    FormHarness h;
    OptionsPanel* o = h.start().options();
    o->Option4->click();
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Option3")), QStringLiteral("False"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Option4")), QStringLiteral("True"));
    EXPECT_FALSE(o->Text1->isEnabled());
    EXPECT_FALSE(o->PushButton4->isEnabled());
    EXPECT_TRUE(o->saveBesideOriginal());

    // The pointer is taken again after each start because start() destroys the old window and its
    // panel.
    o = h.start().options();
    EXPECT_TRUE(o->Option4->value());
    // After the restart the disabled state shows on Frame3 itself, set from the stored choice
    // while the window loads.
    EXPECT_FALSE(o->Frame3->isEnabled());

    o->Option3->click();
    EXPECT_TRUE(o->Text1->isEnabled());
    EXPECT_TRUE(o->PushButton4->isEnabled());
    o = h.start().options();
    EXPECT_TRUE(o->Option3->value());
    EXPECT_TRUE(o->Frame3->isEnabled());
}

TEST(OptionsPanel, FolderBoxIsStoredKeystrokeByKeystroke)
{
    FormHarness h;
    OptionsPanel& o = *h.start().options();
    // Clearing stores an empty string yet keeps the key, so an emptied folder box differs from one
    // never written.
    o.Text1->clear();
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Text1")), QString());
    EXPECT_TRUE(TestSettings::has(QStringLiteral("Text1")));
    QString typed;
    // Each character, the space included, must already be in the store before the next is typed,
    // so the value is written on every edit.
    for (QChar c : QStringLiteral("/o/x y")) {
        QTest::keyClicks(o.Text1, QString(c));
        typed += c;
        EXPECT_EQ(TestSettings::raw(QStringLiteral("Text1")), typed);
    }
    EXPECT_EQ(o.outputFolder(), typed);
}

TEST(OptionsPanel, EverythingComesBackAsLeft)
{
    FormHarness h;
    OptionsPanel* o = h.start().options();
    o->Check2->click();
    o->Option2->click();
    o->Option4->click();
    o->Text1->setText(QStringLiteral("/data/results/"));

    o = h.start().options();
    EXPECT_EQ(o->Check1->value(), 1);
    EXPECT_EQ(o->Check2->value(), 0);
    EXPECT_TRUE(o->Option2->value());
    EXPECT_FALSE(o->Option1->value());
    EXPECT_TRUE(o->Option4->value());
    EXPECT_FALSE(o->Frame3->isEnabled());
    EXPECT_EQ(o->Text1->text(), QStringLiteral("/data/results/"));
    // Restoring every stored choice must raise no dialog.
    EXPECT_FALSE(h.ui.hasPrompts());
}

TEST(OptionsPanel, UnwritableStoreIsToldOnceAndTheChoiceStillApplies)
{
    FormHarness h;
    OptionsPanel& o = *h.start().options();
    // With the store unwritable, one click that writes both options must give a single warning
    // naming Option1, while firstPageOnly still follows the click.
    TestSettings::makeUnwritable();
    o.Option2->click(); // two writes fail, one message
    o.Text1->setText(QStringLiteral("/x"));
    const auto p = h.ui.take();
    EXPECT_EQ(p.icon, UserInteraction::Icon::Warning);
    EXPECT_TRUE(p.text.contains(QStringLiteral("Option1")));
    EXPECT_TRUE(o.firstPageOnly());
    TestSettings::clear();
}
}
