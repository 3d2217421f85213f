/*
 * Runs the whole job through the window, with the real engine registered as the word-processor
 * component. Each test copies corpus documents into a temporary input folder and adds them through
 * the scripted open-file dialog. It then presses Start and reads the results back with
 * engine::Document. The save folder points at a second temporary folder, so a test can check what
 * was written there, what stayed untouched in the input folder, and which messages the scripted
 * user saw, in order.
 */
#include "FormHarness.h"

#include "CheckBox.h"
#include "Document.h"
#include "EngineWordApplication.h"
#include "FileListModel.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "ProgressBar.h"
#include "RealCorpus.h"
#include "ScopedComponent.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {
const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

// The whole job through the window, with the real engine behind "Word.Application".
struct EndToEnd : testing::Test {
    FormHarness h;
    Form1* form = nullptr;
    QTemporaryDir in;
    QTemporaryDir out;
    // Kept in an optional so the registration is made in SetUp, after the form has started, and
    // ends when the fixture is destroyed.
    std::optional<ScopedComponent> engine;

    void SetUp() override
    {
        CLERESTINE_REQUIRE_CORPUS();
        form = &h.start();
        // The real engine; no running word processor, whatever else this machine runs meanwhile.
        engine.emplace(kWordClass, [] { return std::make_shared<EngineWordApplication>(); });
        // Results of a run land at out.filePath(name), because the save folder is the out
        // directory with a trailing slash.
        form->options()->Text1->setText(out.path() + QStringLiteral("/"));
    }
    // Copies a corpus file into the input folder under its last path component, or under `as` when
    // given. It makes the copy owner read/write so a run may write over it. A failed copy is
    // reported, but the path is still returned.
    QString place(const QString& corpusFile, const QString& as = {})
    {
        const QString target = in.filePath(as.isEmpty() ? corpusFile.section(QLatin1Char('/'), -1) : as);
        EXPECT_TRUE(QFile::copy(kCorpus + QLatin1Char('/') + corpusFile, target)) << corpusFile.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    void addByDialog(const QStringList& names)
    {
        // One name is answered as a full path, several as the folder followed by the bare names
        // with NUL characters between them, e.g. dir, a.docx, b.docx.
        h.ui.answerText(names.size() == 1 ? in.filePath(names[0]) : (QStringList { in.path() } + names).join(QChar(0)));
        form->PushButton3->click();
        // take() removes the recorded interaction; its kind shows the button asked for files.
        EXPECT_EQ(h.ui.take().kind, ScriptedUserInteraction::Kind::OpenFiles);
    }
    // Every header or footer text that shows on some page, section by section, so a fully cleared
    // document gives only empty strings.
    static std::vector<std::string> shown(const QString& path, engine::StoryKind kind)
    {
        auto doc = engine::Document::open(QFile::encodeName(path).toStdString());
        std::vector<std::string> texts;
        for (const auto& ref : doc->shownStories(kind))
            texts.push_back(doc->storyText(ref));
        return texts;
    }
    // SHA-256 of the file's bytes; used to show an input file was not rewritten.
    static QByteArray hash(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(EndToEnd, HeadersAndFootersLeaveEveryPageAndTheOriginalsStay)
{
    place(QStringLiteral("node-word-extractor/test15.docx"));
    place(QStringLiteral("docx4j/sections_multiple.docx"));
    const QByteArray original = hash(in.filePath(QStringLiteral("test15.docx")));
    addByDialog({ QStringLiteral("test15.docx"), QStringLiteral("sections_multiple.docx") });
    ASSERT_EQ(form->fileList()->EntryCount(), 2);

    form->PushButton7->click();
    // After a run the form reports "Done." and puts the progress bar, its caption and the pointer
    // back to their idle state.
    EXPECT_EQ(h.ui.take().text, QStringLiteral("Done."));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("Progress Bar"));
    EXPECT_EQ(form->pointer().value(), WindowPointer::Default);
    for (const char* name : { "test15.docx", "sections_multiple.docx" }) {
        const QString result = out.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::exists(result)) << name;
        for (auto kind : { engine::StoryKind::Header, engine::StoryKind::Footer })
            for (const auto& text : shown(result, kind))
                EXPECT_EQ(text, "") << name;
    }
    // The input copy is byte for byte what it was, so results went only to the save folder.
    EXPECT_EQ(hash(in.filePath(QStringLiteral("test15.docx"))), original);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST_F(EndToEnd, FirstPageHeadersOnlyInPlace)
{
    const QString doc = place(QStringLiteral("docx-rs/header_footer.docx"));
    // Texts are read before the run so the untouched stories can be compared with them afterwards.
    const auto headers = shown(doc, engine::StoryKind::Header);
    const auto footers = shown(doc, engine::StoryKind::Footer);
    form->options()->Check2->click(); // headers only
    form->options()->Option2->click(); // first page only
    form->options()->Option4->click(); // over the original
    h.ui.answerText(doc);
    form->PushButton3->click();
    h.ui.take();

    form->PushButton7->click();
    EXPECT_EQ(h.ui.take().text, QStringLiteral("Done."));
    auto result = engine::Document::open(QFile::encodeName(doc).toStdString());
    using engine::StoryKind;
    using engine::StorySlot;
    // With the first page set apart, only its header is emptied: its footer starts as a copy of
    // what that page showed, and the default header keeps its text.
    EXPECT_TRUE(result->differentFirstPage(0));
    EXPECT_EQ(result->storyText({ 0, StoryKind::Header, StorySlot::First }), "");
    EXPECT_EQ(result->storyText({ 0, StoryKind::Footer, StorySlot::First }), footers.at(0));
    EXPECT_EQ(result->storyText({ 0, StoryKind::Header, StorySlot::Default }), headers.at(0));
    // Writing over the original leaves the save folder empty.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(EndToEnd, ADamagedDocumentIsReportedByNameAndTheOthersAreDone)
{
    place(QStringLiteral("Aspose.Words-for-.NET/Corrupted document.docx"), QStringLiteral("broken.docx"));
    place(QStringLiteral("poi/ThreeColHeadFoot.docx"));
    form->options()->Check2->click(); // one pass per document keeps the reports few
    addByDialog({ QStringLiteral("broken.docx"), QStringLiteral("ThreeColHeadFoot.docx") });

    form->PushButton7->click();
    const auto report = h.ui.take();
    EXPECT_TRUE(report.text.contains(QStringLiteral("broken.docx"))) << report.text.toStdString();
    // The report names the file and the failing routine with a line number, ending in a carriage
    // return.
    EXPECT_TRUE(report.text.contains(QStringLiteral("Word1.ClearHeaderFromFile at line 102\r")));
    // The error report comes first and "Done." after it, so one bad file does not stop the list.
    EXPECT_EQ(h.ui.take().text, QStringLiteral("Done."));
    // The damaged document produces no output, while the other one is still saved with every shown
    // header emptied.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("broken.docx"))));
    for (const auto& text : shown(out.filePath(QStringLiteral("ThreeColHeadFoot.docx")), engine::StoryKind::Header))
        EXPECT_EQ(text, "");
}
}
