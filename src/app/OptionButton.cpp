#include "OptionButton.h"

void OptionButton::setValue(bool value)
{
    if (value == isChecked())
        return;
    if (value) {
        setChecked(true);
        return;
    }
    // An auto-exclusive button cannot be unchecked directly, so exclusivity is dropped for the
    // change and then restored.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}
