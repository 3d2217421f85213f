// Headers and footers of older-format documents emptied through LibreOffice with their page
// numbers kept, judged on the pages LibreOffice renders against the same document emptied
// without keeping them: every page shows its page number and nothing else more.
#include "BothEnginesRegistration.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "OfficePages.h"
#include "PageNumberLines.h"
#include "RealCorpus.h"
#include "RemovalContext.h"
#include "ScriptedUserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class KeepPageNumbersRender : public testing::Test {
protected:
    void SetUp() override
    {
        CLERESTINE_REQUIRE_CORPUS();
        if (const auto missing = OfficePages::missingTools())
            GTEST_SKIP() << missing->toStdString();
    }

    // Headers and footers emptied from a copy of `input`, keeping page numbers or not; the
    // messages shown, and the pages after when it was saved.
    std::vector<std::string> emptied(const QString& input, bool keepNumbers, QStringList* messages)
    {
        const QString path = m_dir.filePath(
            (keepNumbers ? QStringLiteral("kept-") : QStringLiteral("plain-")) + QFileInfo(input).fileName());
        EXPECT_TRUE(QFile::copy(input, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        FakeOptions options;
        options.toFolder = false;
        options.beside = true;
        options.keepNumbers = keepNumbers;
        const RemovalContext context { m_ui, options };
        const bool saved = ClearHeaderFromFile(path, context).saved && ClearFooterFromFile(path, context).saved;
        while (m_ui.hasPrompts())
            *messages << m_ui.take().text;
        std::vector<std::string> pages;
        if (saved)
            for (const QString& page : OfficePages::of(path))
                pages.push_back(page.toStdString());
        return pages;
    }

    QTemporaryDir m_dir;
    BothEnginesRegistration m_word;
    ScriptedUserInteraction m_ui;
};

TEST_F(KeepPageNumbersRender, WordDocumentKeepsItsPageXOfY)
{
    // A company letterhead and a "Page X of Y" footer.
    const QString input = QString::fromStdString(RealCorpus::folder() + "/Aspose.Words-for-.NET/TestFile.Source.doc");
    QStringList messages;
    const auto plain = emptied(input, false, &messages);
    const auto kept = emptied(input, true, &messages);
    EXPECT_EQ(messages, QStringList());
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(PageNumberLines::problems(plain, kept, 1), std::vector<std::string>());
}

} // namespace
