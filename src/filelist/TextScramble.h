#pragma once

#include <QString>

// The reversible scrambling of the recorded sample list: each character's Windows-1252 code
// is shifted by the code of the key character in turn (wrapping within 1 to 255), so the
// result has as many characters as the text. A character the page lacks becomes "?" first.
// Pending window events run once per character. Texts over 32767 characters throw Failure 6.
QString ScrambleText(const QString& text, const QString& key);
QString UnscrambleText(const QString& text, const QString& key);

// The key the program scrambles its sample list with.
inline QString SampleListKey()
{
    return QStringLiteral("tollgate");
}
