#include "WorkerRecord.h"
#include "CliRequest.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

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

// Every status and every reason code has one spelling of its own, which reads back as it, and
// crosses from a worker to its run as itself; a code no version wrote is no record.
TEST(WorkerRecord, EveryStatusAndReasonCodeHasOneSpellingThatCrosses)
{
    using Status = DocumentOutcome::Status;
    QSet<QString> words;
    for (std::size_t i = 0; i < DocumentOutcome::kStatusCount; ++i) {
        const auto status = static_cast<Status>(i);
        const QString word = DocumentOutcome::word(status);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]+(-[a-z]+)*$")).match(word).hasMatch()) << i;
        EXPECT_FALSE(words.contains(word)) << qPrintable(word);
        words << word;
        EXPECT_EQ(DocumentOutcome::statusNamed(word), status) << qPrintable(word);
    }
    words.clear();
    for (std::size_t i = 0; i < kReasonCodeCount; ++i) {
        const auto code = static_cast<ReasonCode>(i);
        const QString word = ReasonCodeWord(code);
        EXPECT_EQ(word.isEmpty(), code == ReasonCode::None) << i;
        EXPECT_TRUE(
            code == ReasonCode::None || QRegularExpression(QStringLiteral("^[a-z]+(_[a-z]+)*$")).match(word).hasMatch())
            << qPrintable(word);
        EXPECT_FALSE(words.contains(word)) << qPrintable(word);
        words << word;
        EXPECT_EQ(ReasonCodeNamed(word), code) << qPrintable(word);
    }
    EXPECT_EQ(DocumentOutcome::statusNamed(u"finished"), std::nullopt);
    EXPECT_EQ(ReasonCodeNamed(u"Damaged"), std::nullopt);

    // Each status with each code, as a worker hands it back.
    for (std::size_t s = 0; s < DocumentOutcome::kStatusCount; ++s) {
        for (std::size_t c = 0; c < kReasonCodeCount; ++c) {
            RunJournal::Entry entry;
            entry.status = static_cast<Status>(s);
            entry.reasonCode = static_cast<ReasonCode>(c);
            entry.reason = QStringLiteral("why");
            int index = -1;
            RunJournal::Entry read;
            QString problem;
            ASSERT_TRUE(WorkerRecord::read(WorkerRecord::entryLine(3, entry).chopped(1), &index, &read, &problem));
            EXPECT_EQ(read.status, entry.status) << s << ' ' << c;
            EXPECT_EQ(read.reasonCode, entry.reasonCode) << s << ' ' << c;
        }
    }
    int index = -1;
    RunJournal::Entry read;
    QString problem;
    EXPECT_FALSE(WorkerRecord::read(R"({"at":2,"status":"failed","code":"gone_away"})", &index, &read, &problem));
}

// The run's request and each document reach a worker byte for byte: names that are not UTF-8
// (caf\xE9 stands as U+DCE9), quotes, newlines; a line that is not such a record is told apart.
TEST(WorkerRecord, RequestsAndDocumentsCrossUnchanged)
{
    const QChar rawE9(0xDCE9);
    CliRequest request;
    request.headers = true;
    request.firstPageOnly = true;
    request.keepTree = true;
    request.timeoutSeconds = 42;
    request.outputFolder = QStringLiteral("/out/caf") + rawE9 + QStringLiteral(" \"new\nline\"");
    request.backupSuffix = QStringLiteral(".b") + rawE9;
    request.paths = QStringList { QStringLiteral("/not/sent") };
    for (const bool inPlace : { false, true }) {
        request.inPlace = inPlace;
        request.force = inPlace;
        const QByteArray line = WorkerRecord::requestLine(request);
        EXPECT_EQ(line.count('\n'), 1);
        CliRequest read;
        ASSERT_TRUE(WorkerRecord::readRequest(line.chopped(1), &read));
        EXPECT_TRUE(read.worker);
        EXPECT_EQ(read.headers, true);
        EXPECT_EQ(read.footers, false);
        EXPECT_EQ(read.firstPageOnly, true);
        EXPECT_EQ(read.inPlace, inPlace);
        EXPECT_EQ(read.force, inPlace);
        EXPECT_EQ(read.keepTree, true);
        EXPECT_EQ(read.keepPageNumbers, false);
        EXPECT_EQ(read.timeoutSeconds, 42);
        EXPECT_EQ(read.outputFolder, request.outputFolder);
        EXPECT_EQ(read.backupSuffix, request.backupSuffix);
        EXPECT_TRUE(read.paths.isEmpty());
    }

    const QString document = QStringLiteral("/in/d") + rawE9 + QStringLiteral("\n.doc");
    const QByteArray line = WorkerRecord::documentLine(7, document, QStringLiteral("sub") + rawE9);
    int index = -1;
    QString path, place;
    ASSERT_TRUE(WorkerRecord::readDocument(line.chopped(1), &index, &path, &place));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(path, document);
    EXPECT_EQ(place, QStringLiteral("sub") + rawE9);

    // Neither reader takes the other's record, nor an entry, nor a request cut short.
    CliRequest ignored;
    EXPECT_FALSE(WorkerRecord::readRequest(line.chopped(1), &ignored));
    EXPECT_FALSE(WorkerRecord::readDocument(WorkerRecord::requestLine(request).chopped(1), &index, &path, &place));
    EXPECT_FALSE(
        WorkerRecord::readDocument(WorkerRecord::entryLine(7, RunJournal::Entry {}).chopped(1), &index, &path, &place));
    for (const char* junk : { "", "{}", R"({"request":{}})", R"({"request":{"out":"","backup":"","timeout":0}})",
             R"({"document":-1,"path":"eA==","place":""})", R"({"document":1,"path":"","place":""})" }) {
        EXPECT_FALSE(WorkerRecord::readRequest(junk, &ignored)) << junk;
        EXPECT_FALSE(WorkerRecord::readDocument(junk, &index, &path, &place)) << junk;
    }
}

} // namespace
