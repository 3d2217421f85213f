/*
 * Tests the two folder name checks: HasBadChars flags only the characters that cannot occur in a
 * Linux name, and FolderNamePasses also rejects the entries a walk must not enter.
 */
#include "FolderNameTest.h"

#include <gtest/gtest.h>

namespace {
TEST(FolderNameTest, OnlyWhatCannotStandInANameHereIsBad)
{
    struct Case {
        QString name;
        bool bad;
    };
    // Only "/" and NUL count as bad; characters Windows refuses, control characters, U+0085,
    // zero-width space, emoji and an empty string all pass.
    const Case cases[] = {
        { QString(), false },
        { QStringLiteral("Reports 2021"), false },
        { QStringLiteral("naïve Ärger"), false },
        { QString::fromUtf8("Ωmega"), false },
        { QString::fromUtf8("文件"), false },
        { QString::fromUtf8("Berichte – “final” €"), false },
        { QString::fromUtf8("emoji 📁"), false },
        { QStringLiteral("what?"), false }, // legal here, and documents may sit inside
        { QStringLiteral("???"), false },
        { QStringLiteral("tab\there"), false },
        { QStringLiteral("a") + QChar(1), false },
        { QStringLiteral("del") + QChar(127), false },
        { QStringLiteral("c1") + QChar(0x85), false },
        { QStringLiteral("zero") + QChar(0x200B) + QStringLiteral("width"), false },
        { QStringLiteral("a:b*c\"d<e>f|g\\h"), false }, // what Windows refuses is fine here
        { QStringLiteral("a/b"), true },
        { QStringLiteral("nul") + QChar(0) + QStringLiteral("inside"), true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasBadChars(c.name), c.bad) << qPrintable(c.name);
}

// "." and ".." would make the walk revisit a folder or climb out of it, so they fail along with an
// empty name and a name containing "/", while ".git" and "..." are ordinary names.
TEST(FolderNameTest, DotEntriesAndEmptyNamesNeverPass)
{
    EXPECT_FALSE(FolderNamePasses(QStringLiteral(".")));
    EXPECT_FALSE(FolderNamePasses(QStringLiteral("..")));
    EXPECT_FALSE(FolderNamePasses(QString()));
    EXPECT_FALSE(FolderNamePasses(QStringLiteral("a/b")));
    EXPECT_TRUE(FolderNamePasses(QStringLiteral("a?")));
    EXPECT_TRUE(FolderNamePasses(QStringLiteral(".git")));
    EXPECT_TRUE(FolderNamePasses(QStringLiteral("...")));
}
}
