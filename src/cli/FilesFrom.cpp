/*
 * Reads a whole list of paths from a named file or standard input, splits it on newlines or NULs
 * and decodes each non-empty piece into a path; an open or read failure returns no list and fills
 * the error text.
 */
#include "FilesFrom.h"

#include "FileNameCodec.h"

#include <QFile>

#include <cstdio>

std::optional<QStringList> ReadFilesFrom(const QString& source, bool nulSeparated, QString* error)
{
    QFile file;
    const bool standardInput = source == QLatin1String("-");
    // "-" wraps the process's stdin; any other source is opened by name.
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly)
                                      : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error = QStringLiteral("--files-from \"%1\": %2").arg(source, file.errorString());
        return std::nullopt;
    }
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("--files-from \"%1\": %2").arg(source, file.errorString());
        return std::nullopt;
    }
    QStringList paths;
    // A list ending in its separator leaves a last empty piece, dropped here: "a\r\nb\n" gives "a"
    // and "b".
    for (QByteArray line : all.split(nulSeparated ? '\0' : '\n')) {
        if (!nulSeparated && line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            paths << FileNameCodec::decode(line);
    }
    return paths;
}
