/*
 * Reads back what the program wrote: whole files through FileNameCodec and FileBytes, a sorted
 * list of the files under a folder, and the records of a JSON Lines report.
 */
#include "TestFiles.h"

#include "FileBytes.h"
#include "FileNameCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>

#include <gtest/gtest.h>

QByteArray bytesOf(const QString& path)
{
    return QByteArray::fromStdString(FileBytes::read(FileNameCodec::encodeStd(path)));
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // QDir::Hidden adds hidden files to the file filter; folders are walked but not listed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // Sorting makes the result independent of the order in which the folder is walked.
    files.sort();
    return files;
}

std::vector<QJsonObject> jsonLines(const QString& path)
{
    std::vector<QJsonObject> records;
    for (const QByteArray& line : bytesOf(path).split('\n')) {
        // Empty lines, including the one after a final newline, are skipped.
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument record = QJsonDocument::fromJson(line, &error);
        EXPECT_TRUE(error.error == QJsonParseError::NoError && record.isObject())
            << qPrintable(path) << ": " << line.constData();
        // The record is kept even when the line failed to parse, in which case it is an empty
        // QJsonObject.
        records.push_back(record.object());
    }
    return records;
}
