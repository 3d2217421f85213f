/*
 * Converts the sample list to the scrambled text kept as a setting, and back. The list's UTF-8
 * bytes are mapped one to one onto narrow characters and scrambled. Reading unscrambles, maps the
 * characters back to bytes and decodes them.
 */
#include "SampleListRecord.h"

#include "TextScramble.h"
#include "Windows1252.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {
// Each byte becomes one character, so a two-byte UTF-8 character becomes two narrow characters.
QString narrowOf(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const char32_t c = Windows1252::charOf(static_cast<unsigned char>(byte));
        text.append(QString::fromUcs4(&c, 1));
    }
    return text;
}

QByteArray bytesOf(const QString& narrow)
{
    QByteArray bytes;
    bytes.reserve(narrow.size());
    for (const char32_t c : narrow.toUcs4()) {
        const int code = Windows1252::codeOf(c);
        // A character with no code becomes the byte "?".
        bytes.append(static_cast<char>(code < 0 ? '?' : code));
    }
    return bytes;
}

// What an earlier version kept of text: each character the page lacks as "?".
QString asEarlierVersionsKeptIt(const QString& text)
{
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        if (Windows1252::codeOf(c) < 0)
            kept.append(QLatin1Char('?'));
        else
            kept.append(QString::fromUcs4(&c, 1));
    }
    return kept;
}
}

QString SampleListRecord(const QString& list)
{
    return ScrambleText(narrowOf(list.toUtf8()), SampleListKey());
}

QString SampleListFromRecord(const QString& record)
{
    const QString narrow = UnscrambleText(record, SampleListKey());
    const QByteArray bytes = bytesOf(narrow);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString list = utf8.decode(bytes);
    // Bytes that are not UTF-8 mean the record held Windows-1252 codes directly, so the narrow
    // text itself is the list.
    return utf8.hasError() ? narrow : list;
}

bool IsLossyRecordOf(const QString& record, const QString& sampleFolder)
{
    const QString kept = asEarlierVersionsKeptIt(sampleFolder);
    // Without a lost character or without a record, the record cannot be the lossy kind.
    if (kept == sampleFolder || record.isEmpty())
        return false;
    // The trailing "/" keeps a sibling folder whose name merely begins the same way from matching.
    const QString prefix = kept + QLatin1Char('/');
    const QStringList paths = SampleListFromRecord(record).split(QLatin1Char('|'));
    return std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return p.startsWith(prefix); });
}
