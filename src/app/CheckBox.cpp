/*
 * Maps the check box's three Qt states to the numbers 0, 1 and 2, and back again.
 */
#include "CheckBox.h"

#include "Failure.h"

int CheckBox::value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBox::setValue(int value)
{
    switch (value) {
    case 0:
        setCheckState(Qt::Unchecked);
        break;
    case 1:
        setCheckState(Qt::Checked);
        break;
    case 2:
        // Grayed needs tristate switched on, or the box could not show PartiallyChecked; values 0
        // and 1 leave tristate as it was.
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
        break;
    default:
        throw Failure(QStringLiteral("Invalid property value"), Failure::InvalidPropertyValue);
    }
}
