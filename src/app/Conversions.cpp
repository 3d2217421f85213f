/*
 * Turns stored setting texts into whole numbers and truth values, and truth values back into text.
 * Text that is not plain decimal notation throws Failure.
 */
#include "Conversions.h"

#include "Failure.h"

#include <cmath>
#include <limits>

namespace {
[[noreturn]] void mismatch()
{
    throw Failure(QStringLiteral("Type mismatch"), Failure::TypeMismatch);
}

double numberValue(const QString& text, bool* ok)
{
    const QString trimmed = text.trimmed();
    // Only plain decimal notation: no hex, no "inf"/"nan".
    for (QChar c : trimmed) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
                || c == QLatin1Char('e') || c == QLatin1Char('E'))) {
            *ok = false;
            return 0;
        }
    }
    return trimmed.toDouble(ok);
}
}

int IntegerValue(const QString& text)
{
    bool ok = false;
    const double number = numberValue(text, &ok);
    if (!ok)
        mismatch();
    // Rounds in the default mode: "2.5" gives 2 and "3.5" gives 4. "40000" passes this step but
    // fails the short range test below with Failure 6.
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<short>::min() || rounded > std::numeric_limits<short>::max())
        throw Failure(QStringLiteral("Overflow"), 6);
    return static_cast<int>(rounded);
}

bool TruthValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = numberValue(trimmed, &ok);
    if (!ok)
        mismatch();
    // Any non-zero number is true: "-1" and "0.5" give true, while "0" and "0.0" give false.
    return number != 0;
}

QString TruthText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
