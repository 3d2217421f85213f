#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

// A throw-away folder tree built by a test; paths are given relative to its root.
class TestTree {
public:
    // The root itself, without trailing "/".
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    // As the walk writes folders: ending in "/".
    QString folder(const QString& relative) const { return path(relative) + QLatin1Char('/'); }

    void makeFolder(const QString& relative) const
    {
        EXPECT_TRUE(QDir().mkpath(path(relative))) << qPrintable(relative);
    }
    void makeFile(const QString& relative) const
    {
        QFile f(path(relative));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(relative);
        f.write("x");
    }
    void makeLink(const QString& relative, const QString& target) const
    {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(relative)).constData()), 0)
            << qPrintable(relative);
    }

private:
    QTemporaryDir m_dir;
};
