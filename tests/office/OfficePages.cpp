/*
 * Lets tests see documents as LibreOffice lays them out. A document is opened through one shared
 * LibreOffice connection and exported to PDF in a temporary folder. pdftotext then turns that PDF
 * into text, split into one entry per page. missingTools lets callers skip before ourOffice would
 * throw for want of LibreOffice.
 */
#include "OfficePages.h"

#include "OfficeConnection.h"
#include "OfficeDocument.h"
#include "OfficeInstallation.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Throws instead of returning a connection when no installation is found, so callers check
// missingTools first.
office::OfficeConnection& ourOffice()
{
    const auto folder = office::OfficeInstallation::find();
    if (!folder)
        throw std::runtime_error("LibreOffice is not installed");
    return office::OfficeConnection::shared(*folder);
}

} // namespace

std::optional<QString> OfficePages::missingTools()
{
    if (!office::OfficeInstallation::find())
        return QStringLiteral("LibreOffice (soffice.bin) is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QStringLiteral("pdftotext (poppler-utils) is not installed");
    return std::nullopt;
}

QStringList OfficePages::of(const QString& document)
{
    QTemporaryDir dir;
    // The PDF lives in dir and is deleted with it when this function returns, after pdftotext has
    // read it.
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    office::OfficeDocument::open(ourOffice(), QFile::encodeName(document).toStdString())
        ->exportCopy(QFile::encodeName(pdf).toStdString(), "writer_pdf_Export");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // Waits at most 60000 ms; a timeout or a nonzero exit both throw.
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        throw std::runtime_error("pdftotext failed");
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one empty and dropped below.
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

void OfficePages::convert(const QString& from, const QString& to, const QString& filter)
{
    office::OfficeDocument::open(ourOffice(), QFile::encodeName(from).toStdString())
        ->exportCopy(QFile::encodeName(to).toStdString(), filter.toStdString());
}
