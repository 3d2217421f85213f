#include "Settings.h"
#include "TestSettings.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {
TEST(Settings, MissingKeyReadsAsDefaultAndWritesAreOnDiskAtOnce)
{
    EXPECT_EQ(ReadSetting(QStringLiteral("Extension"), QStringLiteral("doc")), QStringLiteral("doc"));
    EXPECT_FALSE(SettingExists(QStringLiteral("Extension")));

    WriteSetting(QStringLiteral("Extension"), QStringLiteral("docx"));
    WriteSetting(QStringLiteral("Remove Headers"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("Text1"), QString());
    // Read back by an independent reader of the file, not through our store.
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Extension")), QStringLiteral("docx"));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Remove Headers")), QStringLiteral("0"));
    EXPECT_TRUE(TestSettings::has(QStringLiteral("Text1")));
    EXPECT_EQ(ReadSetting(QStringLiteral("Text1"), QStringLiteral("default")), QString());
    EXPECT_TRUE(TestSettings::fileText().contains(QStringLiteral("[Clerestine]")));
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).fileName().startsWith(QStringLiteral("Brisvane")));
}

TEST(Settings, ValuesSurviveAsTypedIncludingSpecialCharacters)
{
    const QString values[] = { QStringLiteral("/home/ann/My Docs/"), QStringLiteral("a=b;c,d \"q\""),
        QStringLiteral("Ünïcode/файл"), QStringLiteral("  padded  ") };
    for (const QString& v : values) {
        WriteSetting(QStringLiteral("LastFolder"), v);
        EXPECT_EQ(ReadSetting(QStringLiteral("LastFolder"), QString()), v);
    }
}

TEST(Settings, UnwritableStoreFailsNamingTheFile)
{
    // A folder where the file should be: unwritable even for root.
    const QString path = SettingsFilePath();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    try {
        WriteSetting(QStringLiteral("Extension"), QStringLiteral("txt"));
        ADD_FAILURE() << "write to an unwritable store succeeded";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.description().contains(path)) << f.description().toStdString();
        EXPECT_TRUE(f.description().contains(QStringLiteral("Extension")));
    }
    QDir(path).removeRecursively();
}
}
