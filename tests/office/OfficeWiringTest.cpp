// "Word.Application" as the program registers it: each format goes to the engine chosen for it,
// and our LibreOffice is never taken for a word processor the user has running.
#include "ComponentRegistry.h"
#include "OdfSample.h"
#include "OfficeConnection.h"
#include "OfficePages.h"
#include "ProductionComponents.h"
#include "RealCorpus.h"
#include "RtfFixture.h"
#include "RunningWordProcessor.h"
#include "ScriptedUserInteraction.h"
#include "WordApplication.h"
#include "WordDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The corpus directory comes from a build-time macro; rows whose file is not generated below are
// copied from it.
const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

// Each row builds fresh production components with one engine choice, opens one file through the
// registered class, and checks both the returned document name and whether a LibreOffice process
// is now running.
TEST(OfficeWiring, WordApplicationOpensEachFormatWithTheChosenEngine)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (const auto missing = OfficePages::missingTools())
        GTEST_SKIP() << missing->toStdString();
    QTemporaryDir dir;
    ScriptedUserInteraction ui;
    // Ending any shared connection first makes runningPid() start empty, so the first officeBefore
    // is false; the same call at the end leaves no office behind for later tests.
    office::OfficeConnection::endShared();
    struct Row {
        const char* file;
        EngineChoice choice;
        // Whether opening this row's file must leave LibreOffice running; rows with false require
        // only that the running state is unchanged.
        bool needsOffice;
    };
    const QString rtf = dir.filePath(QStringLiteral("letter.rtf"));
    ASSERT_TRUE(RtfFixture {}.write(rtf));
    const QString odt = dir.filePath(QStringLiteral("letter.odt"));
    OdfSample::letter().writePackage(QFile::encodeName(odt).toStdString());
    // Rows that never need LibreOffice come first: once started, it stays for the rest.
    for (const Row& row : { Row { "poi/DiffFirstPageHeadFoot.docx", EngineChoice::LibreOfficeOnly, false },
             Row { "letter.rtf", EngineChoice::OwnFirst, false }, Row { "letter.odt", EngineChoice::OwnFirst, false },
             Row { "poi/DiffFirstPageHeadFoot.doc", EngineChoice::OwnFirst, false },
             Row { "poi/DiffFirstPageHeadFoot.doc", EngineChoice::LibreOfficeOnly, true },
             Row { "poi/HeaderFooterUnicode.docx", EngineChoice::OwnFirst, false },
             Row { "letter.odt", EngineChoice::LibreOfficeOnly, true } }) {
        SCOPED_TRACE(std::string(row.file) + " " + EngineChoiceName(row.choice).toStdString());
        // Components are rebuilt for each row so that each opening uses that row's engine choice.
        const ProductionComponents components(ui, ProductionComponents::defaultOfficeCallLimit, true, row.choice);
        auto word = CreateObject<WordApplication>(kWordClass);
        // Only the last path segment is kept, so a corpus file such as
        // "poi/DiffFirstPageHeadFoot.doc" lands flat in the temporary directory, and a file copied
        // by an earlier row is reused.
        const QString path = dir.filePath(QString::fromLatin1(row.file).section(QLatin1Char('/'), -1));
        if (path != rtf && path != odt && !QFile::exists(path)) {
            ASSERT_TRUE(QFile::copy(kCorpus + QLatin1Char('/') + QLatin1String(row.file), path));
        }
        const bool officeBefore = office::OfficeConnection::runningPid().has_value();
        EXPECT_EQ(word->DocumentsOpen(path)->Name(), path.section(QLatin1Char('/'), -1));
        // Expected is officeBefore || needsOffice: the .doc with OwnFirst, while nothing runs,
        // expects false; the .doc with LibreOfficeOnly expects true, and every later row expects
        // true because the office stays running.
        EXPECT_EQ(office::OfficeConnection::runningPid().has_value(), officeBefore || row.needsOffice);
        word->Quit();
    }
    office::OfficeConnection::endShared();
}

// Both fake process directories are named soffice.bin; find() is given the pids to leave out as
// our own.
TEST(OfficeWiring, OurOwnLibreOfficeIsNoRunningWordProcessor)
{
    QTemporaryDir proc;
    const qint64 ours = 4242, theirs = 4343;
    for (qint64 pid : { ours, theirs }) {
        ASSERT_TRUE(QDir(proc.path()).mkdir(QString::number(pid)));
        QFile comm(proc.filePath(QStringLiteral("%1/comm").arg(pid)));
        ASSERT_TRUE(comm.open(QIODevice::WriteOnly));
        comm.write("soffice.bin\n");
    }
    // While "theirs" exists, another soffice.bin counts as a running word processor even though
    // our pid is excluded.
    EXPECT_NE(RunningWordProcessor::find(proc.path(), { ours }), nullptr);
    ASSERT_TRUE(QDir(proc.filePath(QString::number(theirs))).removeRecursively());
    // With only our pid left, excluding it finds nothing; with no exclusions on the next line our
    // own process is found again.
    EXPECT_EQ(RunningWordProcessor::find(proc.path(), { ours }), nullptr);
    EXPECT_NE(RunningWordProcessor::find(proc.path(), {}), nullptr);
}

} // namespace
