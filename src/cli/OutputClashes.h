#pragma once

#include <QString>
#include <QStringList>

// With every result saved under its document's name in outputFolder: for each document, in
// order, why it must be left alone, or empty text when it may go. A result may replace its
// own document, but neither another listed document nor the result of an earlier one.
QStringList OutputClashes(const QStringList& documents, const QString& outputFolder);
