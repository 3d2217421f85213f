#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <string>

// File names as the file system holds them: any bytes but "/" and NUL, not always UTF-8.
// Qt decodes names as UTF-8 and replaces what is not, so a name such as "caf\xE9.docx" could
// never be opened again. Every path that goes to or comes from the system passes through
// here instead: valid UTF-8 decodes as usual, and each byte that is not part of it becomes a
// lone surrogate U+DC80..U+DCFF (never valid in any text), which encodes back to that byte.
namespace FileNameCodec {
QString decode(const QByteArray& native);
QString decode(const std::string& native);
QString decode(const char* native);
QByteArray encode(const QString& path);
std::string encodeStd(const QString& path);
// The path of a local file URL, its percent-encoded bytes kept (QUrl::toLocalFile would
// replace those that are not UTF-8).
QString fromLocalUrl(const QUrl& url);
// Whether the path holds bytes that are not UTF-8.
bool hasRawBytes(const QString& path);
// The path for people to read: each such byte shown as "\xE9", everything else as it is.
QString visible(const QString& path);
// Text for one line of a log: as visible(), and a line break, tab or other control character as
// "\n", "\t", "\x1B" (or "\u0085" beyond ASCII). A backslash stays as it is, so a line passed
// on by another process of ours (a worker) reads the same when it is shown again.
QString oneLine(const QString& text);
// Text for a report or a summary, where every name must read apart: as oneLine(), and a
// backslash as "\\" (a raw byte "\xE9" and a name spelt "\xE9" differ).
QString escaped(const QString& text);
}
