#include "FolderNameTest.h"

#include <gtest/gtest.h>

namespace {
TEST(FolderNameTest, ControlCharactersAndQuestionMarksFailPrintableUnicodePasses)
{
    struct Case {
        QString name;
        bool bad;
    };
    const Case cases[] = {
        {QString(), false},
        {QStringLiteral("Reports 2021"), false},
        {QStringLiteral("naïve Ärger"), false},
        {QString::fromUtf8("Ωmega"), false},             // outside the narrow page, printable: kept
        {QString::fromUtf8("文件"), false},
        {QString::fromUtf8("Berichte – “final” €"), false},  // printable, though the page puts them at 128..159
        {QString::fromUtf8("emoji 📁"), false},
        {QStringLiteral("tab\there"), true},
        {QStringLiteral("a") + QChar(1), true},
        {QStringLiteral("del") + QChar(127), true},
        {QStringLiteral("c1") + QChar(0x85), true},
        {QStringLiteral("c1 end") + QChar(0x9F), true},
        {QStringLiteral("what?"), true},
        {QStringLiteral("zero") + QChar(0x200B) + QStringLiteral("width"), true},  // invisible, not in the page
        {QStringLiteral("soft") + QChar(0xAD) + QStringLiteral("hyphen"), false},  // invisible, but in the page
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasBadChars(c.name), c.bad) << qPrintable(c.name);
}

TEST(FolderNameTest, DotEntriesNeverPass)
{
    EXPECT_FALSE(FolderNamePasses(QStringLiteral(".")));
    EXPECT_FALSE(FolderNamePasses(QStringLiteral("..")));
    EXPECT_FALSE(FolderNamePasses(QStringLiteral("a?")));
    EXPECT_TRUE(FolderNamePasses(QStringLiteral(".git")));
    EXPECT_TRUE(FolderNamePasses(QStringLiteral("...")));
}
}
