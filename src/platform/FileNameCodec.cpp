/*
 * Converts between native file-name bytes and QString without losing any byte. decode keeps valid
 * UTF-8 runs and turns every other byte into a unit in U+DC80..U+DCFF, and encode turns those
 * units back into their bytes. isRawAt decides which units stand for such bytes, and visible,
 * oneLine and escaped show them as "\xE9".
 */
#include "FileNameCodec.h"

namespace {
constexpr char16_t kRawBase = 0xDC00; // a raw byte b (0x80..0xFF) is kept as U+DC00 + b

// A unit of that range that follows a high surrogate is half of a character beyond U+FFFF.
bool isRawAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    // Units below U+DC80 are never treated as raw, because decode only produces U+DC80..U+DCFF,
    // for bytes 0x80 and above.
    return unit >= kRawBase + 0x80 && unit <= kRawBase + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The length of the valid UTF-8 sequence at `at`, or 0 when its first byte is not part of one.
int sequenceAt(const unsigned char* p, qsizetype left)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
    // The lead bytes 0xC0, 0xC1 and 0xF5 and above, and lone continuation bytes 0x80..0xBF, fall
    // to the last branch and count as raw.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // no overlong forms
        if (b == 0xED)
            high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        if (b == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Only the second byte has tightened bounds; later bytes just need to be continuation bytes. A
    // sequence cut off by the end stays raw byte by byte: in "caf\xE9", 0xE9 wants three bytes but
    // only one is left, so the result is "caf" plus U+DCE9.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}
}

namespace FileNameCodec {
QString decode(const QByteArray& native)
{
    QString out;
    out.reserve(native.size());
    const auto* p = reinterpret_cast<const unsigned char*>(native.constData());
    const qsizetype size = native.size();
    qsizetype from = 0; // the start of the valid run not yet decoded
    for (qsizetype at = 0; at < size;) {
        const int length = sequenceAt(p + at, size - at);
        if (length > 0) {
            at += length;
            continue;
        }
        // A valid run is decoded in one piece, and only when a raw byte or the end of the name
        // interrupts it.
        out.append(QString::fromUtf8(native.constData() + from, at - from));
        out.append(QChar(char16_t(kRawBase + p[at])));
        from = ++at;
    }
    out.append(QString::fromUtf8(native.constData() + from, size - from));
    return out;
}

QString decode(const std::string& native)
{
    return decode(QByteArray::fromStdString(native));
}

QString decode(const char* native)
{
    return decode(QByteArray(native));
}

QByteArray encode(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype from = 0; // the start of the text not yet encoded
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isRawAt(path, i))
            continue;
        out.append(QStringView(path).mid(from, i - from).toUtf8());
        // U+DCE9 minus the base gives the byte 0xE9 again, so decoding and then encoding returns
        // the original bytes.
        out.append(static_cast<char>(path.at(i).unicode() - kRawBase));
        from = i + 1;
    }
    out.append(QStringView(path).mid(from).toUtf8());
    return out;
}

std::string encodeStd(const QString& path)
{
    return encode(path).toStdString();
}

QString fromLocalUrl(const QUrl& url)
{
    // The bytes are taken from the percent-encoded path itself, so a non-UTF-8 escape such as %E9
    // becomes a raw unit instead of a replacement character.
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

bool hasRawBytes(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isRawAt(path, i))
            return true;
    return false;
}

QString visible(const QString& path)
{
    if (!hasRawBytes(path))
        return path;
    QString out;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isRawAt(path, i))
            out += QStringLiteral("\\x") + QString::number(path[i].unicode() - kRawBase, 16).toUpper();
        else
            out += path[i];
    }
    return out;
}

namespace {
QString escapedAs(const QString& text, bool backslashes)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (isRawAt(text, i))
            out += QStringLiteral("\\x") + QString::number(unit - kRawBase, 16).toUpper();
        else if (unit == u'\\' && backslashes)
            out += QStringLiteral("\\\\");
        else if (unit == u'\n')
            out += QStringLiteral("\\n");
        else if (unit == u'\r')
            out += QStringLiteral("\\r");
        else if (unit == u'\t')
            out += QStringLiteral("\\t");
        else if (unit < 0x20 || unit == 0x7F)
            out += QStringLiteral("\\x")
                + QStringLiteral("%1").arg(static_cast<int>(unit), 2, 16, QLatin1Char('0')).toUpper();
        else if ((unit >= 0x80 && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029)
            out += QStringLiteral("\\u")
                + QStringLiteral("%1").arg(static_cast<int>(unit), 4, 16, QLatin1Char('0')).toUpper();
        else
            out += text[i];
    }
    return out;
}
}

QString oneLine(const QString& text)
{
    return escapedAs(text, false);
}

QString escaped(const QString& text)
{
    return escapedAs(text, true);
}
}
