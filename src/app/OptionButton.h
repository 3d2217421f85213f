#pragma once

#include <QRadioButton>

// A radio button whose value can also be set to false while it is the chosen one,
// leaving its group with no choice, as a stored pair of "False" values asks.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

    bool value() const { return isChecked(); }
    void setValue(bool value);
};
