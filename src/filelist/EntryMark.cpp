/*
 * Builds the tooltip line for a mark: "Done." with no note, "Failed: <note>" with one, and an
 * empty string for None.
 */
#include "EntryMark.h"

QString EntryMark::line() const
{
    QString word;
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Done:
        word = QStringLiteral("Done");
        break;
    case Kind::Failed:
        word = QStringLiteral("Failed");
        break;
    case Kind::Skipped:
        word = QStringLiteral("Skipped");
        break;
    }
    return note.isEmpty() ? word + QLatin1Char('.') : word + QStringLiteral(": ") + note;
}
