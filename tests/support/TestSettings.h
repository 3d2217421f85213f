#pragma once

#include <QString>

// The test settings file, as a user would open it.
namespace TestSettings {
void clear();
QString fileText();
// The raw value stored under a key of the program's section, read independently of our store.
QString raw(const QString& key);
bool has(const QString& key);
// Puts a folder where the file should be, so every write fails (also for root).
void makeUnwritable();
}
