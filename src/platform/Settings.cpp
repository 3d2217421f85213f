/*
 * Each call opens its own INI-format, per-user QSettings under the fixed application name and
 * works on one key inside the fixed section, so no settings object is kept between calls.
 */
#include "Settings.h"

#include "Failure.h"

#include <QSettings>

namespace {
const QString kApplication = QStringLiteral("Brisvane");
const QString kSection = QStringLiteral("Clerestine");

}

QString ReadSetting(const QString& key, const QString& defaultValue)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kApplication);
    s.beginGroup(kSection);
    const QVariant v = s.value(key);
    // A key never written gives defaultValue, while a key stored with empty text returns that
    // empty text.
    return v.isValid() ? v.toString() : defaultValue;
}

void WriteSetting(const QString& key, const QString& value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kApplication);
    s.beginGroup(kSection);
    s.setValue(key, value);
    s.endGroup();
    // sync writes to disk now and sets status, so a write that fails surfaces here as a Failure
    // rather than going unnoticed.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw Failure(
            QStringLiteral("The setting \"%1\" could not be saved: %2 cannot be written.").arg(key, s.fileName()),
            Failure::PermissionDenied);
}

bool SettingExists(const QString& key)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kApplication);
    s.beginGroup(kSection);
    return s.contains(key);
}

QString SettingsFilePath()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kApplication);
    // No group is entered here, because every section lives in the same file.
    return s.fileName();
}
