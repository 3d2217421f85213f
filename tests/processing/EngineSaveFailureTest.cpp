// A save the device refuses, through the adapter: the user is told which file could not be
// saved and why, the original stays byte for byte, and nothing is left beside it.
#include "EngineWordApplication.h"
#include "Failure.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "RealCorpus.h"
#include "WordDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(EngineAdapterSave, ARefusedWriteReachesTheUserAndKeepsTheOriginal)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("header_footer.docx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CLERESTINE_CORPUS_DIR "/docx-rs/header_footer.docx"), path));
    // Gives the owner write access, so the only thing that can refuse the save is the size limit.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string original = FileBytes::read(file);

    EngineWordApplication word;
    word.DocumentsOpen(path);
    // Three caps: zero bytes, one byte and half the original's size, each expected to be too small
    // for the saved result.
    for (std::uint64_t limit : { std::uint64_t(0), std::uint64_t(1), std::uint64_t(original.size() / 2) }) {
        SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
        try {
            // cap is scoped to the try block, so no limit is in force by the time of the final
            // save after the loop.
            const FileSizeLimit cap(limit);
            word.ActiveDocumentSaveAs(path);
            ADD_FAILURE() << "saved past the limit";
        } catch (const Failure& f) {
            EXPECT_TRUE(f.description().contains(path)) << f.description().toStdString();
            EXPECT_TRUE(f.description().contains(QStringLiteral("File too large"))) << f.description().toStdString();
        }
        // After each refusal the original is unchanged and the directory holds only that file, so
        // no partial or temporary file is left behind.
        EXPECT_TRUE(FileBytes::read(file) == original);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("header_footer.docx") });
    }
    // With no cap in force, the same save goes through and the reopened document keeps its name.
    word.ActiveDocumentSaveAs(path);
    EXPECT_EQ(word.DocumentsOpen(path)->Name(), QStringLiteral("header_footer.docx"));
}

} // namespace
