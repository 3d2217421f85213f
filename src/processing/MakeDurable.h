#pragma once

#include <QStringList>

// Makes the given files (a run's results) durable with one sync per file system they lie on,
// rather than one per file. Answers a description of each file system that could not be
// synced, naming a file on it; empty when all were.
QStringList MakeDurable(const QStringList& files);
