// The files the build puts beside the program: our own pointers, skin and sample documents.
#include "CursorFile.h"
#include "Document.h"
#include "EngineError.h"
#include "Failure.h"
#include "StyleSheetRules.h"
#include "ZipFile.h"
#include "ZipReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {
// Builds the path of a file placed beside the test executable.
QString shipped(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// Reads one story's text, addressed by section, kind and slot, as a std::string.
std::string text(const engine::Document& d, int section, engine::StoryKind kind, engine::StorySlot slot)
{
    return d.storyText({ section, kind, slot });
}

TEST(ShippedResources, PointersAreCursorsQtReads)
{
    const QCursor hand = LoadCursorFile(shipped(QStringLiteral("HAND-M.CUR")));
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    EXPECT_EQ(hand.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(hand.hotSpot(), QPoint(12, 1));
    const QCursor drag = LoadCursorFile(shipped(QStringLiteral("drag.ico")));
    EXPECT_EQ(drag.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(drag.hotSpot(), QPoint(16, 16)); // an icon has no hotspot: its centre points

    QTemporaryDir dir;
    struct Case {
        QString path;
        QByteArray bytes;
        int number;
    };
    // Each case must throw Failure with its own number and a description containing the path.
    for (const Case& c : { Case { dir.path() + QStringLiteral("/missing.cur"), {}, 53 },
             Case { dir.path() + QStringLiteral("/text.cur"), "plain words", 481 } }) {
        // Empty bytes mean the file is never created.
        if (!c.bytes.isEmpty()) {
            QFile f(c.path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        try {
            LoadCursorFile(c.path);
            // Reaching this line means nothing was thrown, which fails the case.
            ADD_FAILURE() << "loaded " << c.path.toStdString();
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), c.number);
            EXPECT_TRUE(f.description().contains(c.path));
        }
    }
}

TEST(ShippedResources, TheSkinIsAStyleSheetForTheWindowAndItsControls)
{
    QFile skin(shipped(QStringLiteral("x/o.cjs")));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    QStringList selectors;
    const StyleSheetRules sheet = StyleSheetRules::parse(QString::fromUtf8(skin.readAll()));
    for (const auto& rule : sheet.rules())
        selectors << rule.selectors;
    // Only the presence of these selectors is checked, not their declarations.
    for (const char* s : { "QWidget#Form1", "QPushButton", "QGroupBox", "QTreeView#ListView1", "QProgressBar" })
        EXPECT_TRUE(selectors.contains(QLatin1String(s))) << s;
}

TEST(ShippedResources, SamplesAreWordDocumentsWithHeadersAndFootersOnSeveralPages)
{
    using engine::StoryKind;
    using engine::StorySlot;
    const QDir samples(shipped(QStringLiteral("Samples")));
    const QStringList names = samples.entryList(QDir::Files, QDir::Name);
    // Three or four samples are expected in the shipped folder.
    ASSERT_GE(names.size(), 3);
    ASSERT_LE(names.size(), 4);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // QFile::encodeName gives the local 8-bit form of the path, which the engine's std::string
        // API takes.
        const std::string path = QFile::encodeName(samples.filePath(name)).toStdString();
        const auto d = engine::Document::open(path);
        EXPECT_FALSE(text(*d, 0, StoryKind::Header, StorySlot::Default).empty());
        EXPECT_FALSE(text(*d, 0, StoryKind::Footer, StorySlot::Default).empty());
        // A reader that is not ours inflates every part and checks its CRC.
        std::map<std::string, std::string> parts;
        EXPECT_NO_THROW({
            for (auto& [part, bytes] : ZipFile::readAll(path))
                parts[part] = std::move(bytes);
        });
        // A missing part becomes an empty string through operator[], which fails the check.
        EXPECT_TRUE(parts["[Content_Types].xml"].starts_with("<?xml")) << "[Content_Types].xml";
        EXPECT_TRUE(parts["word/document.xml"].starts_with("<?xml")) << "word/document.xml";
    }

    const auto letter = engine::Document::open(
        QFile::encodeName(samples.filePath(QStringLiteral("Letter with First-Page Header.docx"))).toStdString());
    // The letter has its own first-page header, so its text must differ from the default header's.
    EXPECT_TRUE(letter->differentFirstPage(0));
    EXPECT_NE(
        text(*letter, 0, StoryKind::Header, StorySlot::First), text(*letter, 0, StoryKind::Header, StorySlot::Default));

    const auto minutes = engine::Document::open(
        QFile::encodeName(samples.filePath(QStringLiteral("Minutes in Two Sections.docx"))).toStdString());
    // The minutes have two sections and separate even and odd headers.
    EXPECT_EQ(minutes->sectionCount(), 2);
    EXPECT_TRUE(minutes->evenAndOddHeaders());

    // The newsletter's logo belongs to its header: clearing the header takes the picture out.
    const std::string newsletter
        = QFile::encodeName(samples.filePath(QStringLiteral("Newsletter with Logo.docx"))).toStdString();
    EXPECT_NE(engine::ZipReader(newsletter).find("word/media/logo.png"), nullptr);
    QTemporaryDir out;
    const std::string cleared = QFile::encodeName(out.path() + QStringLiteral("/cleared.docx")).toStdString();
    auto news = engine::Document::open(newsletter);
    // Clearing section 0's default header and saving to a new path must leave no
    // word/media/logo.png entry in that copy.
    news->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    news->saveAs(cleared);
    EXPECT_EQ(engine::ZipReader(cleared).find("word/media/logo.png"), nullptr);
}
}
