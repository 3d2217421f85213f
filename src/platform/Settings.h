#pragma once

#include <QString>

// The per-user store of the program's choices: text values under application "Brisvane",
// section "Clerestine". A write is on disk when WriteSetting returns; it throws Failure
// naming the settings file when the store cannot be written.
QString ReadSetting(const QString& key, const QString& defaultValue);
void WriteSetting(const QString& key, const QString& value);
bool SettingExists(const QString& key);
QString SettingsFilePath();
