#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The paths a list file gives, one a line ("\n", or NUL with `nulSeparated`, as `find -print0`
// writes them); "-" reads standard input. Empty lines are passed over. The error says why the
// list could not be read.
std::optional<QStringList> ReadFilesFrom(const QString& source, bool nulSeparated, QString* error);
