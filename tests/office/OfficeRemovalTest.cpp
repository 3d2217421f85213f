// Header and footer removal on documents LibreOffice serves, judged page by page on what
// LibreOffice renders before and after.
#include "BothEnginesRegistration.h"
#include "EngineWordApplication.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "OfficePages.h"
#include "OfficeWordApplication.h"
#include "RemovalContext.h"
#include "RoutingWordApplication.h"
#include "RtfFixture.h"
#include "ScriptedUserInteraction.h"

#include "ComponentRegistry.h"
#include "WordApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixture words a page shows.
QStringList wordsOn(const QString& page)
{
    // Header, footer and body words are checked in that fixed order, each at most once, so two
    // pages showing the same words give equal lists.
    QStringList shown;
    for (const QStringList* words :
        { &RtfFixture::headerWords(), &RtfFixture::footerWords(), &RtfFixture::bodyWords() })
        for (const QString& word : *words)
            if (page.contains(word))
                shown << word;
    return shown;
}

// One row per test, named by name. firstPageDiffers gives the fixture a first-page footer of its
// own (FOOTFIRST, not FOOTMAIN). headers and footers pick which passes run. firstOnly limits them
// to page 1.
struct Case {
    const char* name;
    const char* filter; // the format the fixture is turned into, as LibreOffice names it
    const char* suffix;
    bool firstPageDiffers;
    bool headers, footers, firstOnly;
};

class OfficeRemoval : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // Skips, rather than fails, when LibreOffice or pdftotext is absent.
        if (const auto missing = OfficePages::missingTools())
            GTEST_SKIP() << missing->toStdString();
    }

    BothEnginesRegistration m_word;
    ScriptedUserInteraction m_ui;
};

TEST_P(OfficeRemoval, RemovedKindLeavesExactlyThePagesItShould)
{
    const Case c = GetParam();
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("fixture.rtf"));
    ASSERT_TRUE((RtfFixture { c.firstPageDiffers, true }).write(rtf));
    const QString input = dir.filePath(QStringLiteral("in") + QLatin1String(c.suffix));
    // An RTF input is the fixture itself; every other format is made from it by LibreOffice's
    // export.
    if (QLatin1String(c.filter) == QLatin1String("Rich Text Format"))
        QFile::copy(rtf, input);
    else
        OfficePages::convert(rtf, input, QLatin1String(c.filter));
    const QStringList before = OfficePages::of(input);
    // The fixture must render to exactly three pages, with both header words on page 2 and the
    // right kind of footer on page 1.
    ASSERT_EQ(before.size(), 3);
    ASSERT_TRUE(wordsOn(before[1]).contains(QStringLiteral("HEADMAIN")));
    ASSERT_TRUE(wordsOn(before[1]).contains(QStringLiteral("HEADBOX")));
    ASSERT_TRUE(
        wordsOn(before[0]).contains(c.firstPageDiffers ? QStringLiteral("FOOTFIRST") : QStringLiteral("FOOTMAIN")));

    // all and firstOnly are set as opposites. With beside and not toFolder, the result is written
    // over input, which is read again below.
    FakeOptions options;
    options.all = !c.firstOnly;
    options.firstOnly = c.firstOnly;
    options.toFolder = false;
    options.beside = true;
    const RemovalContext context { m_ui, options };
    if (c.headers)
        ClearHeaderFromFile(input, context);
    if (c.footers)
        ClearFooterFromFile(input, context);
    // Any prompt fails the case, and the first prompt's text is printed.
    EXPECT_FALSE(m_ui.hasPrompts()) << m_ui.take().text.toStdString();

    const QStringList after = OfficePages::of(input);
    ASSERT_EQ(after.size(), before.size());
    for (int page = 0; page < after.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        QStringList expected = wordsOn(before[page]);
        // Page 1 always loses the removed kinds. Later pages lose them only when all pages are
        // asked, so in DocHeadersFirstPage page 2 keeps HEADMAIN and HEADBOX. Body words stay
        // everywhere.
        if (page == 0 || !c.firstOnly) {
            if (c.headers)
                for (const QString& word : RtfFixture::headerWords())
                    expected.removeAll(word);
            if (c.footers)
                for (const QString& word : RtfFixture::footerWords())
                    expected.removeAll(word);
        }
        // Comparing joined strings makes a mismatch print as readable word lists.
        EXPECT_EQ(
            wordsOn(after[page]).join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    }
    // Saved in the format it came in.
    QFile saved(input);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must still begin as its suffix says: the Word 97 signature for .doc, "{\rtf" for
    // RTF, and a zip package's "PK" for .odt.
    const QByteArray head = saved.read(8);
    if (QLatin1String(c.suffix) == QLatin1String(".doc"))
        EXPECT_TRUE(head.startsWith("\xD0\xCF\x11\xE0"));
    else if (QLatin1String(c.suffix) == QLatin1String(".rtf"))
        EXPECT_TRUE(head.startsWith("{\\rtf"));
    else
        EXPECT_TRUE(head.startsWith("PK"));
}

// The lambda names each test after its Case. For example, DocBothFirstPageFirstDiffers removes
// both headers and footers from page 1 of a Word 97 file whose first-page footer differs.
INSTANTIATE_TEST_SUITE_P(Fixtures, OfficeRemoval,
    testing::Values(Case { "DocHeadersAllPages", "MS Word 97", ".doc", false, true, false, false },
        Case { "DocFootersAllPages", "MS Word 97", ".doc", true, false, true, false },
        Case { "DocBothAllPagesFirstDiffers", "MS Word 97", ".doc", true, true, true, false },
        Case { "DocHeadersFirstPage", "MS Word 97", ".doc", false, true, false, true },
        Case { "DocFootersFirstPage", "MS Word 97", ".doc", false, false, true, true },
        Case { "DocBothFirstPageFirstDiffers", "MS Word 97", ".doc", true, true, true, true },
        Case { "RtfBothAllPages", "Rich Text Format", ".rtf", true, true, true, false },
        Case { "OdtFootersFirstPageFirstDiffers", "writer8", ".odt", true, false, true, true }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
