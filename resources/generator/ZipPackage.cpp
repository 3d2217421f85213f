/*
 * Collects package parts in memory and writes them as one zip file through the engine's atomic
 * file, sink and zip writer. add only records a part. save packs each part whole, fills its entry
 * with sizes, checksum, method and one fixed time, and passes it to the writer in the order the
 * parts were added.
 */
#include "ZipPackage.h"

#include "AtomicFile.h"
#include "Deflater.h"
#include "FileSink.h"
#include "ZipEntry.h"
#include "ZipWriter.h"

#include <QFile>

#include <ctime>
#include <stdexcept>

namespace {
// mktime reads the fields as local time. Giving every entry this one time keeps the output
// independent of when it is written.
std::time_t fixedDate()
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

// Written as the engine writes a document: a reader finds in the samples what it meets in results.
void ZipPackage::save(const QString& path) const
{
    try {
        engine::AtomicFile::Options options;
        options.syncBeforeReplacing = false;
        engine::AtomicFile file(QFile::encodeName(path).toStdString(), options);
        engine::FileSink sink(file.fd());
        engine::ZipWriter writer(sink);
        // Packing the whole part first gives its sizes and checksum before writer.add is called,
        // so the entry is complete when the bytes follow.
        for (const Part& part : m_parts) {
            const QByteArray name = part.name.toUtf8();
            const std::string_view data(part.data.constData(), static_cast<std::size_t>(part.data.size()));
            const engine::Deflater::Result packed
                = part.compress ? engine::Deflater::deflate(data) : engine::Deflater::store(data);
            engine::ZipEntry entry;
            entry.name = entry.rawName = std::string_view(name.constData(), static_cast<std::size_t>(name.size()));
            entry.size = data.size();
            entry.compressedSize = packed.bytes.size();
            entry.crc = packed.crc;
            entry.method = packed.method;
            entry.mtime = fixedDate();
            writer.add(
                entry, [&](const engine::ZipWriter::Chunk& out) { out(packed.bytes.data(), packed.bytes.size()); });
        }
        writer.finish();
        sink.finish();
        // The commit comes last, so it runs only after the writer and the sink have both finished
        // without throwing.
        file.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error(
            QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromUtf8(e.what())).toStdString());
    }
}
