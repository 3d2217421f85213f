/*
 * Runs every corpus document through a header pass and then a footer pass, twice. In the first run
 * the header result goes to disk; in the second the engine is given a shared HeldDocument so the
 * result stays in memory. The two final outputs are compared byte for byte. The ScopedComponent
 * factory reads useCache each time it builds an engine, so setting the flag before a run chooses
 * the mode for the engines made in that run.
 */
#include "HeldDocument.h"
#include "EngineWordApplication.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "RealCorpus.h"
#include "RemovalContext.h"
#include "ScopedComponent.h"
#include "ScriptedUserInteraction.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

// Both passes over each real document, once writing the header pass's result and reading it back,
// once holding it in memory for the footer pass: the results are the same bytes, and a held
// result is never on disk.
TEST(HeldDocument, GoingOnInMemoryWritesWhatReadingBackWouldWrite)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    // One HeldDocument shared by every engine the factory makes, so the footer pass's engine can
    // find what the header pass held.
    const auto held = std::make_shared<HeldDocument>();
    bool useCache = false;
    const ScopedComponent engine(kWordClass, [&] {
        auto word = std::make_shared<EngineWordApplication>();
        if (useCache)
            word->setHeldDocument(held);
        return word;
    });
    ScriptedUserInteraction ui;
    FakeOptions options;
    const RemovalContext context { ui, options };
    int continued = 0;
    QDirIterator it(kCorpus, { QStringLiteral("*.docx"), QStringLiteral("*.docm"), QStringLiteral("*.dotx") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        for (const bool firstOnly : { false, true }) {
            SCOPED_TRACE(source.toStdString() + (firstOnly ? " first page" : " all pages"));
            options.all = !firstOnly;
            options.firstOnly = firstOnly;
            // Indexed by cached: 0 for the disk run, 1 for the memory run.
            QByteArray results[2];
            for (const bool cached : { false, true }) {
                useCache = cached;
                options.folder = dir.filePath(cached ? QStringLiteral("memory") : QStringLiteral("disk"));
                // Emptied before each run so that output left by an earlier document or mode
                // cannot stand in for this run's result.
                QDir(options.folder).removeRecursively();
                QDir().mkpath(options.folder);
                RemovalContext headerContext = context;
                // Marks that a footer pass follows; the test expects the header result to be held
                // exactly when the engine has the HeldDocument.
                headerContext.anotherPassFollows = true;
                const PassResult header = ClearHeaderFromFile(source, headerContext);
                if (!header.saved && !header.held)
                    break; // refused documents have nothing to compare
                EXPECT_EQ(header.held, cached);
                if (cached) {
                    EXPECT_TRUE(held->holds(header.outputPath));
                    EXPECT_FALSE(QFile::exists(header.outputPath));
                    ++continued;
                }
                RemovalContext footerContext = context;
                // The footer pass is told to go on from memory only when the header pass actually
                // held its result.
                footerContext.goesOnFromHeld = header.held;
                const PassResult footer = ClearFooterFromFile(header.outputPath, footerContext);
                ASSERT_TRUE(footer.saved) << footer.failure.toStdString();
                results[cached] = bytesOf(footer.outputPath);
            }
            ui.clear();
            EXPECT_EQ(results[0], results[1]);
        }
    }
    // Makes sure enough documents actually went through the in-memory path for the comparison to
    // mean something.
    EXPECT_GT(continued, 100);
}
}
