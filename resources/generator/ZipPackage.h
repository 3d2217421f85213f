#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The parts of an Open Packaging file, written in the order they were added with a fixed
// date, so the same parts always give the same file.
class ZipPackage {
public:
    void add(const QString& name, const QByteArray& data, bool compress = true);
    // Writes the package through a temporary file; throws std::runtime_error naming the file.
    void save(const QString& path) const;

private:
    struct Part {
        QString name;
        QByteArray data;
        bool compress;
    };
    QList<Part> m_parts;
};
