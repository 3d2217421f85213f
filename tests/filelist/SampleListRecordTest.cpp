/*
 * Checks how a '|'-joined list of sample paths becomes a stored record and turns back into the
 * list. Records must round-trip any character, including ones a single-byte page lacks. Records
 * made by scrambling the list itself, as earlier versions did, must still read. IsLossyRecordOf
 * separates a record whose folder name came back with question marks in place of characters from
 * records that are fine.
 */
#include "SampleListRecord.h"
#include "TextScramble.h"

#include <gtest/gtest.h>

namespace {
TEST(SampleListRecord, EveryCharacterOfAPathSurvives)
{
    const QString lists[] = {
        QString(), QStringLiteral("/opt/clerestine/Samples/a.docx|/opt/clerestine/Samples/b.docx"),
        QString::fromUtf8("/home/Иван/.local/lib/clerestine/Samples/Отчёт.docx"),
        QString::fromUtf8("/home/李/Samples/文件.docx|/home/Zoë/Samples/€ Résumé.docx"),
        QString::fromUtf8("/srv/📁/Samples/x.docx|/srv/tab\there/Samples/y?.docx"),
        QString::fromUtf8("/data/Ã©/Samples/a.docx"), // page characters that also read as UTF-8
    };
    for (const QString& list : lists) {
        const QString record = SampleListRecord(list);
        // The last four characters of a longer list must not appear as plain text in its record,
        // so the record is never the list as written.
        EXPECT_FALSE(list.size() > 4 && record.contains(list.right(4))) << qPrintable(list);
        EXPECT_EQ(SampleListFromRecord(record), list);
    }
}

TEST(SampleListRecord, RecordsOfEarlierVersionsStillRead)
{
    // Earlier versions scrambled the Windows-1252 codes of the list itself.
    const QString lists[] = {
        QStringLiteral("/opt/clerestine/Samples/a.docx"),
        QString::fromUtf8("/home/Zoë/Bücher/Samples/Résumé €5 ½.docx|/home/Zoë/Bücher/Samples/b.doc"),
        QStringLiteral("/home/") + QString(5, u'?') + QStringLiteral("/.local/lib/clerestine/Samples/a.docx"),
    };
    for (const QString& list : lists) {
        // A record produced by ScrambleText alone must read back as the list.
        const QString earlier = ScrambleText(list, SampleListKey());
        EXPECT_EQ(SampleListFromRecord(earlier), list);
    }
    // A list in plain ASCII is recorded exactly as before, so nothing changes for those users.
    EXPECT_EQ(SampleListRecord(lists[0]), ScrambleText(lists[0], SampleListKey()));
}

TEST(SampleListRecord, ARecordThatLostTheFolderNameIsToldApart)
{
    const QString folder = QString::fromUtf8("/home/Иван/.local/lib/clerestine/Samples");
    // Each of the folder's four non-ASCII characters is replaced by '?', as a single-byte page
    // stores them.
    const QString lost = QStringLiteral("/home/") + QString(4, u'?') + QStringLiteral("/.local/lib/clerestine/Samples");
    struct Case {
        const char* name;
        QString record;
        QString folder;
        bool lossy;
    } cases[] = {
        { "lost by an earlier version", ScrambleText(lost + "/a.docx|" + lost + "/b.docx", SampleListKey()), folder,
            true },
        { "made losslessly", SampleListRecord(folder + "/a.docx"), folder, false },
        { "empty", QString(), folder, false },
        { "another folder's", ScrambleText(QStringLiteral("/opt/x/Samples/a.docx"), SampleListKey()), folder, false },
        { "a folder the page holds", ScrambleText(QStringLiteral("/opt/x/Samples/a.docx"), SampleListKey()),
            QStringLiteral("/opt/x/Samples"), false },
        { "a real question mark", ScrambleText(QStringLiteral("/opt/?/Samples/a.docx"), SampleListKey()),
            QStringLiteral("/opt/?/Samples"), false },
    };
    // Only the first case is lossy: a folder that truly holds '?', or any record that matches its
    // folder as written, is not.
    for (const Case& c : cases)
        EXPECT_EQ(IsLossyRecordOf(c.record, c.folder), c.lossy) << c.name;
}
}
