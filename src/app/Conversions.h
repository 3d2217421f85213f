#pragma once

#include <QString>

// How stored texts become control values. Both throw Failure 13 (type mismatch).
int IntegerValue(const QString& text); // a whole number; a decimal is rounded half to even
bool TruthValue(const QString& text); // "True"/"False" in any case, or a number (0 false)
QString TruthText(bool value); // "True" / "False"
