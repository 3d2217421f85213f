#pragma once

#include <QCheckBox>

// A check box valued 0 (clear), 1 (ticked) or 2 (grayed); only 1 counts as ticked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

    int value() const;
    // Throws Failure 380 for a value other than 0, 1 or 2.
    void setValue(int value);
};
