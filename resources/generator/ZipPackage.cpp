#include "ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <ctime>
#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw std::runtime_error(QStringLiteral("%1 cannot be written: %2").arg(path, why).toStdString());
}

time_t fixedDate()
{
    std::tm date {};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 0;
    date.tm_mday = 1;
    date.tm_hour = 12;
    return std::mktime(&date);
}
}

void ZipPackage::add(const QString& name, const QByteArray& data, bool compress)
{
    m_parts.append({ name, data, compress });
}

void ZipPackage::save(const QString& path) const
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        fail(path, QStringLiteral("libzip error %1").arg(error));
    for (const Part& part : m_parts) {
        zip_source_t* source
            = zip_source_buffer(archive, part.data.constData(), static_cast<zip_uint64_t>(part.data.size()), 0);
        const zip_int64_t index
            = source ? zip_file_add(archive, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            fail(path, why);
        }
        zip_set_file_compression(
            archive, static_cast<zip_uint64_t>(index), part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), fixedDate(), 0);
    }
    if (zip_close(archive) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        QFile::remove(partial);
        fail(path, why);
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        fail(path, QStringLiteral("the finished file could not be put in place"));
}
