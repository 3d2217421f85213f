// The footer pass over a legacy document goes on from the document LibreOffice holds after the
// header pass, which is never written, instead of storing it and loading it again: judged against
// the same two passes storing and loading in between, on what LibreOffice renders of the results.
#include "EngineWordApplication.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "HeldDocument.h"
#include "OfficePages.h"
#include "OfficeWordApplication.h"
#include "RealCorpus.h"
#include "RemovalContext.h"
#include "RoutingWordApplication.h"
#include "RtfFixture.h"
#include "ScopedComponent.h"
#include "ScriptedUserInteraction.h"
#include "TestFiles.h"

#include "WordApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

// What a result shows and keeps, as a fresh LibreOffice load sees it.
struct Seen {
    QStringList pages; // the text of each page
    QString text; // the text export: body, sections and all, without headers and footers
    int protection = 0;
    QStringList said; // notes and messages of both passes, folder names taken out

    bool operator==(const Seen&) const = default;
};

struct Case {
    QString source; // a corpus file, or empty for the RTF fixture
    bool firstOnly;
    bool asLibreOfficeWritesIt = false; // the file as LibreOffice stores it, not the original
};

TEST(OfficeContinuation, GoingOnInMemoryGivesWhatStoringAndLoadingAgainGives)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (const auto missing = OfficePages::missingTools())
        GTEST_SKIP() << missing->toStdString();
    const Case cases[] = {
        { QStringLiteral("poi/HeaderFooterUnicode.doc"), false },
        { QStringLiteral("poi/DiffFirstPageHeadFoot.doc"), false },
        { QStringLiteral("poi/DiffFirstPageHeadFoot.doc"), true },
        // Forms protection, no password (the original is refused: LibreOffice would add a section).
        { QStringLiteral("node-word-extractor/test07.doc"), false, true },
        { QStringLiteral("format-corpus/NEWSSLID.DOC"), false }, // Word 2: saved as Word 97, with a note
        { QString(), false }, // RTF, a first page of its own, a table and a text box in the header
        { QString(), true },
    };
    QTemporaryDir dir;
    const auto held = std::make_shared<HeldDocument>();
    bool goOn = false;
    QStringList notes;
    const ScopedComponent routing(kWordClass, [&] {
        const auto note = [&notes](const QString& text) { notes << text; };
        auto native = std::make_shared<EngineWordApplication>(note);
        auto routing = std::make_shared<RoutingWordApplication>(native, [&, note] {
            auto office = std::make_shared<OfficeWordApplication>(&office::OfficeInstallation::find, note);
            if (goOn)
                office->setHeldDocument(held);
            return office;
        });
        if (goOn)
            routing->setHeldDocument(held);
        return routing;
    });
    ScriptedUserInteraction ui;
    FakeOptions options;
    const RemovalContext context { ui, options };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.source.isEmpty() ? QStringLiteral("RTF fixture") : c.source).toStdString()
            + (c.firstOnly ? " first page" : " all pages"));
        options.all = !c.firstOnly;
        options.firstOnly = c.firstOnly;
        const QString source = dir.filePath(
            QStringLiteral("in/") + (c.source.isEmpty() ? QStringLiteral("fixture.rtf") : c.source.section('/', -1)));
        QDir().mkpath(dir.filePath(QStringLiteral("in")));
        QFile::remove(source);
        if (c.source.isEmpty())
            ASSERT_TRUE((RtfFixture { true, true }).write(source));
        else if (c.asLibreOfficeWritesIt)
            OfficePages::convert(kCorpus + QLatin1Char('/') + c.source, source, QStringLiteral("MS Word 97"));
        else
            ASSERT_TRUE(QFile::copy(kCorpus + QLatin1Char('/') + c.source, source));
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);

        Seen seen[2];
        for (const bool continuing : { false, true }) {
            goOn = continuing;
            notes.clear();
            const QString folder = continuing ? QStringLiteral("memory") : QStringLiteral("reloaded");
            options.folder = dir.filePath(folder);
            QDir(options.folder).removeRecursively();
            QDir().mkpath(options.folder);
            RemovalContext headerContext = context;
            headerContext.anotherPassFollows = true;
            const PassResult header = ClearHeaderFromFile(source, headerContext);
            ASSERT_TRUE(header.saved || header.held) << header.failure.toStdString();
            EXPECT_EQ(header.held, continuing);
            EXPECT_EQ(held->holds(header.outputPath), continuing);
            EXPECT_EQ(QFile::exists(header.outputPath), !continuing);
            RemovalContext footerContext = context;
            footerContext.goesOnFromHeld = header.held;
            const PassResult footer = ClearFooterFromFile(header.outputPath, footerContext);
            ASSERT_TRUE(footer.saved) << footer.failure.toStdString();

            Seen& s = seen[continuing];
            s.pages = OfficePages::of(footer.outputPath);
            const QString text = dir.filePath(QStringLiteral("text.txt"));
            OfficePages::convert(footer.outputPath, text, QStringLiteral("Text (encoded)"));
            s.text = QString::fromUtf8(bytesOf(text));
            OfficeWordApplication fresh;
            s.protection = fresh.DocumentsOpen(footer.outputPath)->ProtectionType();
            fresh.Quit();
            while (ui.hasPrompts())
                s.said << ui.take().text;
            s.said << notes;
            s.said.replaceInStrings(options.folder, QStringLiteral("OUT"));
        }
        EXPECT_FALSE(seen[0].pages.isEmpty());
        EXPECT_EQ(seen[1].pages, seen[0].pages);
        EXPECT_EQ(seen[1].text, seen[0].text);
        EXPECT_EQ(seen[1].protection, seen[0].protection);
        EXPECT_EQ(seen[1].said, seen[0].said);
        if (c.source.contains(QStringLiteral("test07"))) {
            EXPECT_EQ(seen[1].protection, 2); // forms protection back in the result
        }
        if (c.source.contains(QStringLiteral("NEWSSLID"))) {
            EXPECT_EQ(seen[1].said.filter(QStringLiteral("Word 97-2003")).size(), 1)
                << seen[1].said.join('\n').toStdString();
        }
        held->clear();
    }
}

} // namespace
