#include "ShareOut.h"
#include "WorkerRecord.h"

#include <gtest/gtest.h>

namespace {

using Shares = std::vector<std::vector<int>>;

// The heaviest first, each to the least loaded share: loads come out even, no share is empty,
// each share keeps the list's order.
TEST(ShareOut, SharesComeOutEvenAndInListOrder)
{
    const struct {
        std::vector<qint64> weights;
        int workers;
        Shares expected;
    } cases[] = {
        { {}, 2, {} },
        { { 1, 1, 1 }, 1, { { 0, 1, 2 } } },
        { { 1, 1 }, 4, { { 0 }, { 1 } } }, // never more shares than items
        { { 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 2, { { 0 }, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } } },
        { { 3, 3, 2, 2, 2 }, 2, { { 0, 2, 4 }, { 1, 3 } } },
        { { 2, 2, 3, 3, 2 }, 2, { { 0, 2, 4 }, { 1, 3 } } }, // equal weights keep their order
        { { 0, 0, 0 }, 2, { { 0, 2 }, { 1 } } }, // nothing weighs nothing
        { { 5, 1, 1 }, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShareOut(c.weights, c.workers), c.expected)
            << ::testing::PrintToString(c.weights) << " over " << c.workers;
}

// A document's entry crosses from a worker to the run that started it unchanged, whatever its
// texts hold; a line that is no record is told apart.
TEST(WorkerRecord, EntriesAndProblemsCrossUnchanged)
{
    RunJournal::Entry entry;
    // A name's byte that is not UTF-8 (caf\xE9) stands as the lone surrogate U+DCE9.
    entry.output = QStringLiteral("/out/é \"quoted\" caf") + QChar(0xDCE9) + QStringLiteral(".doc");
    entry.status = RunJournal::Status::Skipped;
    entry.reason = QStringLiteral("line one\nline two, {brace} ") + QChar(0xDCE9);
    entry.notes = QStringList { QStringLiteral("saved as Word 97"), QStringLiteral("tab\there") };
    entry.headersEmptied = 3;
    entry.footersEmptied = 7;
    entry.headerTypes = { 1, 0, 2 };
    entry.footerTypes = { 2, 2, 3 };
    entry.milliseconds = 1234567;
    for (const RunJournal::Status status : { RunJournal::Status::Done, RunJournal::Status::Failed,
             RunJournal::Status::Skipped, RunJournal::Status::WouldDo }) {
        entry.status = status;
        const QByteArray line = WorkerRecord::entryLine(41, entry);
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_TRUE(line.endsWith('\n'));
        int index = -1;
        RunJournal::Entry read;
        QString problem;
        ASSERT_TRUE(WorkerRecord::read(line.chopped(1), &index, &read, &problem));
        EXPECT_EQ(index, 41);
        EXPECT_EQ(read.status, entry.status);
        EXPECT_EQ(read.output, entry.output);
        EXPECT_EQ(read.reason, entry.reason);
        EXPECT_EQ(read.notes, entry.notes);
        EXPECT_EQ(read.headersEmptied, 3);
        EXPECT_EQ(read.headerTypes, entry.headerTypes);
        EXPECT_EQ(read.footerTypes, entry.footerTypes);
        EXPECT_EQ(read.footersEmptied, 7);
        EXPECT_EQ(read.milliseconds, 1234567);
    }
    entry.milliseconds = -1; // not worked on
    int index = -1;
    RunJournal::Entry read;
    QString problem;
    ASSERT_TRUE(WorkerRecord::read(WorkerRecord::entryLine(0, entry).chopped(1), &index, &read, &problem));
    EXPECT_EQ(read.milliseconds, -1);

    ASSERT_TRUE(WorkerRecord::read(
        WorkerRecord::problemLine(QStringLiteral("LibreOffice\nis gone")).chopped(1), &index, &read, &problem));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(problem, QStringLiteral("LibreOffice\nis gone"));

    for (const char* junk : { "", "{}", "not json", "[1,2]", R"({"at":-1,"status":"done"})",
             R"({"at":2,"status":"finished"})", R"({"status":"done"})" })
        EXPECT_FALSE(WorkerRecord::read(junk, &index, &read, &problem)) << junk;
}

} // namespace
