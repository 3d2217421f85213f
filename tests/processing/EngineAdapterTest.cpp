#include "EngineWordApplication.h"
#include "QtPrinters.h"
#include "WordDocument.h"

#include "Document.h"
#include "Failure.h"
#include "RealCorpus.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

QString copyOf(const QTemporaryDir& dir, const QString& corpusFile)
{
    const QString target = dir.filePath(corpusFile.section(QLatin1Char('/'), -1));
    QFile::remove(target);
    if (!QFile::copy(kCorpus + QLatin1Char('/') + corpusFile, target))
        return {};
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

std::vector<std::string> storyTexts(const QString& path, engine::StoryKind kind)
{
    auto doc = engine::Document::open(QFile::encodeName(path).toStdString());
    std::vector<std::string> texts;
    for (const auto& ref : doc->shownStories(kind))
        texts.push_back(doc->storyText(ref));
    return texts;
}

TEST(EngineAdapter, WalkVisitsEveryShownStoryOnceThenFails)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    for (const char* file : { "node-word-extractor/test15.docx", "docx4j/Headers.docx", "poi/NoHeadFoot.docx" }) {
        SCOPED_TRACE(file);
        const QString path = copyOf(dir, QLatin1String(file));
        ASSERT_FALSE(path.isEmpty());
        const size_t shown = engine::Document::open(QFile::encodeName(path).toStdString())
                                 ->shownStories(engine::StoryKind::Header)
                                 .size();
        EngineWordApplication word;
        auto doc = word.DocumentsOpen(path);
        doc->SetSeekView(WordDocument::SeekCurrentPageHeader);
        size_t visited = 1;
        for (;;) {
            doc->SelectionWholeStory();
            doc->SelectionDelete();
            try {
                doc->NextHeaderFooter();
                ++visited;
            } catch (const Failure&) {
                break;
            }
        }
        EXPECT_EQ(visited, std::max<size_t>(shown, 1));
        doc->SetSeekView(WordDocument::SeekMainDocument);
        word.ActiveDocumentSaveAs(path);
        for (const auto& text : storyTexts(path, engine::StoryKind::Header))
            EXPECT_EQ(text, "");
        word.Quit();
    }
}

TEST(EngineAdapter, MembersFailCleanlyOutsideTheirPlace)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    EngineWordApplication word;
    EXPECT_THROW(word.ViewType(), Failure); // no document open
    EXPECT_THROW(word.ActiveDocumentSaveAs(dir.filePath(QStringLiteral("x.docx"))), Failure);
    EXPECT_THROW(word.DocumentsOpen(dir.filePath(QStringLiteral("missing.docx"))), Failure);
    auto doc = word.DocumentsOpen(copyOf(dir, QStringLiteral("docx-rs/header_footer.docx")));
    EXPECT_EQ(word.ViewType(), QStringLiteral("3"));
    EXPECT_THROW(word.SetViewType(QStringLiteral("print")), Failure);
    word.SetViewType(QStringLiteral("1"));
    EXPECT_EQ(word.ViewType(), QStringLiteral("1"));
    // The body is never a story this program deletes.
    doc->SelectionWholeStory();
    EXPECT_THROW(doc->SelectionDelete(), Failure);
    EXPECT_THROW(doc->NextHeaderFooter(), Failure);
    EXPECT_THROW(word.ActiveDocumentSaveAs(QString()), Failure);
    EXPECT_EQ(doc->Name(), QStringLiteral("header_footer.docx"));
    EXPECT_EQ(doc->ProtectionType(), WordDocument::NoProtection);
    try {
        word.DocumentsOpen(kCorpus + QStringLiteral("/Aspose.Words-for-.NET/Corrupted document.docx"));
        ADD_FAILURE() << "a damaged package opened";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.description().contains(QStringLiteral("Corrupted document.docx")))
            << f.description().toStdString();
    }
}

TEST(EngineAdapter, FirstPageOnlyKeepsTheOtherKindAndTheOtherPages)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString path = copyOf(dir, QStringLiteral("docx-rs/header_footer.docx"));
    const auto headersBefore = storyTexts(path, engine::StoryKind::Header);
    const auto footersBefore = storyTexts(path, engine::StoryKind::Footer);
    ASSERT_FALSE(headersBefore.empty());
    ASSERT_NE(headersBefore[0], "");

    EngineWordApplication word;
    auto doc = word.DocumentsOpen(path);
    doc->SetSeekView(WordDocument::SeekCurrentPageHeader);
    doc->SetDifferentFirstPageHeaderFooter(true);
    doc->SelectionWholeStory();
    doc->SelectionDelete();
    doc->SetSeekView(WordDocument::SeekMainDocument);
    word.ActiveDocumentSaveAs(path);

    auto out = engine::Document::open(QFile::encodeName(path).toStdString());
    using engine::StoryKind;
    using engine::StorySlot;
    EXPECT_TRUE(out->differentFirstPage(0));
    EXPECT_EQ(out->storyText({ 0, StoryKind::Header, StorySlot::First }), "");
    EXPECT_EQ(out->storyText({ 0, StoryKind::Footer, StorySlot::First }), footersBefore[0]);
    EXPECT_EQ(out->storyText({ 0, StoryKind::Header, StorySlot::Default }), headersBefore[0]);
}

TEST(EngineAdapter, ProtectionIsPassedOverForOurEditsAndKeptInTheResult)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString forms = copyOf(dir, QStringLiteral("docx2python/checked_boxes.docx"));
    {
        EngineWordApplication word;
        auto doc = word.DocumentsOpen(forms);
        EXPECT_EQ(doc->ProtectionType(), static_cast<int>(engine::Protection::Forms));
        doc->Unprotect();
        EXPECT_EQ(doc->ProtectionType(), WordDocument::NoProtection);
        doc->SetSeekView(WordDocument::SeekCurrentPageFooter);
        doc->SelectionWholeStory();
        doc->SelectionDelete();
        word.ActiveDocumentSaveAs(forms);
    }
    auto out = engine::Document::open(QFile::encodeName(forms).toStdString());
    EXPECT_EQ(out->protection(), engine::Protection::Forms);
    EXPECT_EQ(out->storyText({ 0, engine::StoryKind::Footer, engine::StorySlot::Default }), "");

    // A password still refuses, and nothing is lifted.
    EngineWordApplication word;
    auto locked = word.DocumentsOpen(copyOf(dir, QStringLiteral("poi/stress004.docx")));
    EXPECT_THROW(locked->Unprotect(), Failure);
    EXPECT_EQ(locked->ProtectionType(), static_cast<int>(engine::Protection::Comments));
}
}
