#pragma once

#include "OptionsView.h"

#include <QObject>

class CheckBox;
class OptionButton;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;
class UserInteraction;

// The three option frames of the window and their controls. Every change is written to
// the settings store the moment it happens; the window's commands read the controls live.
class OptionsPanel : public QObject, public OptionsView {
    Q_OBJECT
public:
    OptionsPanel(QWidget* window, UserInteraction& ui);

    CheckBox* Check1 = nullptr;
    CheckBox* Check2 = nullptr;
    OptionButton* Option1 = nullptr;
    OptionButton* Option2 = nullptr;
    OptionButton* Option3 = nullptr;
    OptionButton* Option4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame5 = nullptr;

    bool removeHeaders() const override;
    bool removeFooters() const override;
    bool allPages() const override;
    bool firstPageOnly() const override;
    bool saveToFolder() const override;
    QString outputFolder() const override;
    bool saveBesideOriginal() const override;

private:
    void Check1_Click();
    void Check2_Click();
    void PageOption_Click();
    void SaveOption_Click();
    void Text1_Change();
    void write(const QString& key, const QString& value);

    UserInteraction& m_ui;
    bool m_writeFailureShown = false;
};
