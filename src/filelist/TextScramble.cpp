/*
 * Shifts each character's Windows-1252 code by a repeating key. ScrambleText and UnscrambleText
 * pass opposite shifts to one routine, which checks the length and the key and then maps the codes
 * one by one.
 */
#include "TextScramble.h"

#include "Failure.h"
#include "Windows1252.h"

#include <QCoreApplication>

#include <functional>

namespace {
constexpr int kOverflow = 6;
constexpr qsizetype kLongestText = 32767;
constexpr int kQuestionMark = 63;

QList<int> narrowCodes(const QString& text)
{
    QList<int> codes;
    for (char32_t c : text.toUcs4()) {
        const int code = Windows1252::codeOf(c);
        codes.append(code < 0 ? kQuestionMark : code);
    }
    return codes;
}

QString shifted(const QString& text, const QString& key, const std::function<int(int, int)>& shift)
{
    const QList<int> codes = narrowCodes(text);
    // Counted after conversion, which keeps one code per character.
    if (codes.size() > kLongestText)
        throw Failure(QStringLiteral("Overflow: a text of %1 characters is longer than the %2 characters "
                                     "the sample list can hold")
                          .arg(codes.size())
                          .arg(kLongestText),
            kOverflow);
    const QList<int> keyCodes = narrowCodes(key);
    if (keyCodes.isEmpty())
        throw Failure(QStringLiteral("Invalid procedure call or argument: the scrambling key is empty"), 5);

    QString result;
    qsizetype k = 0;
    for (int c : codes) {
        // Runs pending window events once for every character.
        QCoreApplication::processEvents();
        const int v = shift(c, keyCodes[k]);
        // The key repeats: with an 8-character key, the ninth character uses the key's first
        // character again.
        k = (k + 1) % keyCodes.size();
        const char32_t out = Windows1252::charOf(v);
        result.append(QString::fromUcs4(&out, 1));
    }
    return result;
}
}

QString ScrambleText(const QString& text, const QString& key)
{
    return shifted(text, key, [](int c, int kc) {
        const int v = c + kc;
        // For example, code 250 with key code 10 gives 260, which wraps to 5. Unscrambling 5 gives
        // -5, which wraps back to 250.
        return v > 255 ? v - 255 : v;
    });
}

QString UnscrambleText(const QString& text, const QString& key)
{
    return shifted(text, key, [](int c, int kc) {
        const int v = c - kc;
        return v < 1 ? v + 255 : v;
    });
}
