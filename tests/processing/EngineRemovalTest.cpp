/*
 * Runs the header and footer removal procedures against DOCX files built on the fly, with a
 * ScopedComponent member pairing kWordClass with a factory that makes an EngineWordApplication.
 * Each test builds a document with DocxBuilder and writes it into a temporary directory. It runs
 * one pass through a RemovalContext made from a scripted UI and FakeOptions. It then reopens the
 * output with engine::Document and reads back the shown story texts.
 */
#include "EngineWordApplication.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "RemovalContext.h"
#include "ScopedComponent.h"
#include "ScriptedUserInteraction.h"

#include "Document.h"
#include "DocxBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using engine::StoryKind;

// The removal procedures on real documents, with our engine as "Word.Application".
struct EngineRemoval : testing::Test {
    ScriptedUserInteraction ui;
    FakeOptions options;
    // Declared after ui and options because members are built in declaration order and context is
    // initialised from both.
    RemovalContext context { ui, options };
    QTemporaryDir dir;

    ScopedComponent engine { kWordClass, [] { return std::make_shared<EngineWordApplication>(); } };

    void SetUp() override
    {
        // Saving to a folder is FakeOptions' default, so every pass writes into dir/out, and that
        // folder must exist before a pass saves there.
        options.folder = dir.filePath(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(options.folder));
    }

    QString write(const DocxBuilder& builder, const QString& name)
    {
        const QString path = dir.filePath(name);
        builder.write(QFile::encodeName(path).toStdString());
        return path;
    }
    // Opens the file directly with engine::Document, apart from any engine the removal used, and
    // returns the text of each shown story of the given kind in the order shownStories yields
    // them.
    static std::vector<std::string> texts(const QString& path, StoryKind kind)
    {
        auto doc = engine::Document::open(QFile::encodeName(path).toStdString());
        std::vector<std::string> out;
        for (const auto& ref : doc->shownStories(kind))
            out.push_back(doc->storyText(ref));
        return out;
    }
};

TEST_F(EngineRemoval, AStoryTheEngineRefusesFailsTheDocumentAndNothingIsSaved)
{
    DocxBuilder b;
    // The second section's header story is an unclosed paragraph, so its XML cannot be read. The
    // first section is well formed, which shows that one bad story fails the whole document.
    b.section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "first section") } }));
    b.section(DocxBuilder::sectionWith({ { 'H', "default", b.story('H', "<w:p><w:r><w:t>open") } }));
    const QString path = write(b, QStringLiteral("broken.docx"));
    const PassResult result = ClearHeaderFromFile(path, context);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.failure.contains(QStringLiteral("broken.docx"))) << result.failure.toStdString();
    // On failure, nothing of that name is written into the output folder.
    EXPECT_FALSE(QFileInfo::exists(options.folder + QStringLiteral("/broken.docx")));
    const auto report = ui.take();
    // The report names the procedure and the step where it stopped. This is the same step the
    // scripted tests expect when a story cannot be emptied.
    EXPECT_TRUE(report.text.contains(QStringLiteral("ClearHeaderFromFile at line 118"))) << report.text.toStdString();
}

TEST_F(EngineRemoval, EveryOneOfManySectionsLosesItsOwnHeader)
{
    DocxBuilder b;
    // 1005 sections, each with its own default header, so the walk must go well past any small
    // fixed count.
    for (int i = 0; i < 1005; ++i)
        b.section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "header " + std::to_string(i)) } }));
    const QString path = write(b, QStringLiteral("many.docx"));
    const PassResult result = ClearHeaderFromFile(path, context);
    ASSERT_TRUE(result.saved) << result.failure.toStdString();
    const auto after = texts(result.outputPath, StoryKind::Header);
    ASSERT_EQ(after.size(), 1005u);
    for (const std::string& text : after)
        ASSERT_EQ(text, "");
    // A clean pass asks the user nothing.
    EXPECT_FALSE(ui.hasPrompts());
}

TEST_F(EngineRemoval, SavingInPlaceThroughALinkKeepsTheLinkAndClearsItsTarget)
{
    DocxBuilder b;
    b.section(DocxBuilder::sectionWith({ { 'F', "default", b.text('F', "footer") } }));
    const QString target = write(b, QStringLiteral("report.docx"));
    const QString link = dir.filePath(QStringLiteral("a-link.docx"));
    // link is a symbolic link to target, and the pass is given the link's path, not the target's.
    ASSERT_TRUE(QFile::link(target, link));
    // Saving beside the original makes the output path the input path, so the save goes through
    // the link.
    options.toFolder = false;
    options.beside = true;
    const PassResult result = ClearFooterFromFile(link, context);
    ASSERT_TRUE(result.saved) << result.failure.toStdString();
    // The save must write into the target instead of replacing the link with a regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(texts(target, StoryKind::Footer), std::vector<std::string> { "" });
}
}
