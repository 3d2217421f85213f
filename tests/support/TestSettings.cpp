/*
 * Handles the settings file at SettingsFilePath() directly, apart from the program's store:
 * clear() deletes it whether it is a file or a folder, makeUnwritable() puts a folder in its
 * place, and raw() and has() open it as INI under the Clerestine section.
 */
#include "TestSettings.h"

#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace TestSettings {
void clear()
{
    const QString path = SettingsFilePath();
    // QFile::remove does not delete the folder left by makeUnwritable(), so that folder is removed
    // recursively first.
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    QFile::remove(path);
}

void makeUnwritable()
{
    clear();
    QDir().mkpath(SettingsFilePath());
}

QString fileText()
{
    QFile f(SettingsFilePath());
    // A missing or unreadable file reads as an empty string.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString raw(const QString& key)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    // A new QSettings on each call reads the file as it is now; the key is looked up inside the
    // Clerestine group.
    return s.value(QStringLiteral("Clerestine/") + key).toString();
}

bool has(const QString& key)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.contains(QStringLiteral("Clerestine/") + key);
}
}
