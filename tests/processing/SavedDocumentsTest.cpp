/*
 * Runs each corpus document through a header pass and then a footer pass on its result, once with
 * plain engines and once with engines sharing a SavedDocuments store, and expects identical final
 * bytes. The ScopedComponent factory reads useCache each time it makes an engine, so setting the
 * flag before a run decides whether that run's engines get the store.
 */
#include "SavedDocuments.h"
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

// Both passes over each real document, once reading the header pass's result back from disk and
// once going on from it in memory: the results are the same bytes.
TEST(SavedDocuments, GoingOnInMemoryWritesWhatReadingBackWouldWrite)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    // Shared by all engines in the cached run; after the header pass it is expected to hold that
    // pass's output path.
    const auto saved = std::make_shared<SavedDocuments>();
    bool useCache = false;
    const ScopedComponent engine(kWordClass, [&] {
        auto word = std::make_shared<EngineWordApplication>();
        if (useCache)
            word->setSavedDocuments(saved);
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
            QByteArray results[2];
            for (const bool cached : { false, true }) {
                useCache = cached;
                options.folder = dir.filePath(cached ? QStringLiteral("memory") : QStringLiteral("disk"));
                QDir(options.folder).removeRecursively();
                QDir().mkpath(options.folder);
                // The same context serves both passes, so the store is the only difference between
                // the two runs.
                const PassResult header = ClearHeaderFromFile(source, context);
                if (!header.saved)
                    break; // refused documents have nothing to compare
                if (cached) {
                    EXPECT_TRUE(saved->holds(header.outputPath));
                    ++continued;
                }
                // The footer pass opens the header pass's output path, so in the disk run it reads
                // that file back.
                const PassResult footer = ClearFooterFromFile(header.outputPath, context);
                ASSERT_TRUE(footer.saved) << footer.failure.toStdString();
                results[cached] = bytesOf(footer.outputPath);
            }
            ui.clear();
            EXPECT_EQ(results[0], results[1]);
        }
    }
    // Makes sure enough documents went on from the store for the byte comparison to mean
    // something.
    EXPECT_GT(continued, 100);
}
}
