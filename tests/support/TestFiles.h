#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

// What a test reads back from disk after the program wrote it.

// The whole file, empty when it cannot be read; `path` may hold any name FileNameCodec can.
QByteArray bytesOf(const QString& path);

// The files beneath `folder`, hidden ones included, by their path relative to it, sorted.
QStringList filesBelow(const QString& folder);

// The records of a JSON Lines file (a run's report); a line that is no JSON object fails the test.
std::vector<QJsonObject> jsonLines(const QString& path);
