#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Seeing documents as LibreOffice lays them out, through the program's own LibreOffice.
namespace OfficePages {

// Why LibreOffice-dependent tests cannot run here, or nothing when they can.
std::optional<QString> missingTools();
// The text of each page of the document (pdftotext of LibreOffice's PDF export).
QStringList of(const QString& document);
// Converts a document LibreOffice reads into another format, by export filter name.
void convert(const QString& from, const QString& to, const QString& filter);

} // namespace OfficePages
