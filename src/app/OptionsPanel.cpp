/*
 * Builds the option frames inside the window and keeps each choice stored. Every change to a check
 * box, a choice or the folder text is written to settings at once through write(), which reports
 * failure through the seam. The getters give the batch run the current choices, read straight from
 * the controls.
 */
#include "OptionsPanel.h"

#include "CheckBox.h"
#include "Conversions.h"
#include "Failure.h"
#include "OptionButton.h"
#include "Settings.h"
#include "Twips.h"
#include "UserInteraction.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
template <class T>
T* make(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    // Each control is made with its caption and placed in twips relative to its parent.
    auto* w = new T(caption, parent);
    w->setObjectName(QLatin1String(name));
    PlaceTwips(w, left, top, width, height);
    return w;
}
}

OptionsPanel::OptionsPanel(QWidget* window, UserInteraction& ui)
    : QObject(window)
    , m_ui(ui)
{
    Frame1 = make<QGroupBox>(window, "Frame1", QStringLiteral("Remove Options"), 120, 2760, 7800, 1030);
    Check1 = make<CheckBox>(Frame1, "Check1", QStringLiteral("Remove headers"), 240, 300, 2055, 255);
    Check2 = make<CheckBox>(Frame1, "Check2", QStringLiteral("Remove footers"), 240, 650, 2055, 255);
    // The design defaults are set before the connections below, so building the panel writes no
    // setting.
    Check1->setCheckState(Qt::Checked);
    Check2->setCheckState(Qt::Checked);

    Frame2 = make<QGroupBox>(window, "Frame2", QStringLiteral("Page Options"), 120, 3855, 7800, 1030);
    Option1 = make<OptionButton>(Frame2, "Option1", QStringLiteral("Remove from all pages"), 240, 300, 3975, 255);
    Option2 = make<OptionButton>(Frame2, "Option2", QStringLiteral("Remove from first page only"), 240, 650, 4335, 255);
    Option1->setChecked(true);

    Frame5 = make<QGroupBox>(window, "Frame5", QStringLiteral("Save Option"), 120, 4950, 7800, 1815);
    Option3
        = make<OptionButton>(Frame5, "Option3", QStringLiteral("Save results to this folder:"), 240, 300, 3615, 255);
    // Frame3 sits inside Frame5 and holds the folder box and its button, so enabling or disabling
    // it affects both.
    Frame3 = make<QGroupBox>(Frame5, "Frame3", QString(), 480, 510, 6840, 810);
    Text1 = new QLineEdit(Frame3);
    Text1->setObjectName(QStringLiteral("Text1"));
    PlaceTwips(Text1, 240, 300, 5670, 345);
    PushButton4 = make<QPushButton>(Frame3, "PushButton4", QStringLiteral("..."), 6000, 300, 600, 345);
    Option4 = make<OptionButton>(
        Frame5, "Option4", QStringLiteral("Save results in folder of original file"), 240, 1410, 3615, 255);
    Option3->setChecked(true);

    // stateChanged fires on every change of state, whether it comes from a click or from setValue.
    connect(Check1, &QCheckBox::stateChanged, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::stateChanged, this, [this] { Check2_Click(); });
    // A choice's click is its turning on; the one turned off by it raises nothing.
    for (OptionButton* o : { Option1, Option2 })
        connect(o, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                PageOption_Click();
        });
    for (OptionButton* o : { Option3, Option4 })
        connect(o, &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                SaveOption_Click();
        });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
}

void OptionsPanel::write(const QString& key, const QString& value)
{
    try {
        WriteSetting(key, value);
        // A success re-arms the message, so the next failure after it is shown again.
        m_writeFailureShown = false;
    } catch (const Failure& f) {
        // One message per run of failures: typing into the folder box writes on every key.
        if (!m_writeFailureShown) {
            m_writeFailureShown = true;
            m_ui.message(f.description() + QStringLiteral("\r\n\r\nYour choice applies until the program ends."),
                UserInteraction::Buttons::Ok, UserInteraction::Icon::Warning);
        }
    }
}

void OptionsPanel::Check1_Click()
{
    write(QStringLiteral("Remove Headers"), QString::number(Check1->value()));
}

void OptionsPanel::Check2_Click()
{
    write(QStringLiteral("Remove Footers"), QString::number(Check2->value()));
}

void OptionsPanel::PageOption_Click()
{
    // Both keys are written on each click, so the stored pair follows the two buttons.
    write(QStringLiteral("Option1"), TruthText(Option1->value()));
    write(QStringLiteral("Option2"), TruthText(Option2->value()));
}

void OptionsPanel::SaveOption_Click()
{
    write(QStringLiteral("Option3"), TruthText(Option3->value()));
    write(QStringLiteral("Option4"), TruthText(Option4->value()));
    // The folder box and its button are usable only while Option3 is on.
    Frame3->setEnabled(Option3->value());
}

void OptionsPanel::Text1_Change()
{
    write(QStringLiteral("Text1"), Text1->text());
}

bool OptionsPanel::removeHeaders() const
{
    // A grayed box, value 2, counts as not chosen.
    return Check1->value() == 1;
}
bool OptionsPanel::removeFooters() const
{
    return Check2->value() == 1;
}
bool OptionsPanel::allPages() const
{
    return Option1->value();
}
bool OptionsPanel::firstPageOnly() const
{
    return Option2->value();
}
bool OptionsPanel::saveToFolder() const
{
    return Option3->value();
}
QString OptionsPanel::outputFolder() const
{
    return Text1->text();
}
bool OptionsPanel::saveBesideOriginal() const
{
    return Option4->value();
}
