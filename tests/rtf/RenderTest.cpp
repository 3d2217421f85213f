// The Word-like documents through the six ways of removing, judged page by page on what
// LibreOffice renders before and after: exactly the asked stories are gone from exactly the asked
// pages, every other header and footer shows what it showed, once, the body is unchanged and no
// page is added. Where the engine adds a title page (after \sectd, before the first header when
// there is no \sectd, and an empty first page for a later section), only rendering shows that
// LibreOffice reads it as meant. The structures the LibreOffice engine is judged on run through
// this engine in tests/office (OfficeStructures, "_rtf").
#include "FileBytes.h"
#include "RemovalModes.h"
#include "RenderedPages.h"
#include "RtfDocument.h"
#include "RtfSamples.h"
#include "StructureFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

QStringList tags(const std::string& page)
{
    return StructureFixture::tagsOn(QString::fromStdString(page));
}

TEST(RtfRendering, SixModesOnWordLikeDocuments)
{
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    const std::pair<const char*, std::function<std::string()>> samples[] = {
        { "singleSection", RtfSamples::singleSection },
        { "titlePage", RtfSamples::titlePage },
        { "facingPages", RtfSamples::facingPages },
        { "linkedSections", RtfSamples::linkedSections },
        { "blankLaterTitlePage", RtfSamples::blankLaterTitlePage },
        { "hiddenFirstPageHeader", RtfSamples::hiddenFirstPageHeader },
        { "withoutSectd", RtfSamples::withoutSectd },
    };
    TempDir dir;
    // Every document in one LibreOffice run: the input, then one per mode.
    std::vector<std::string> documents;
    for (const auto& [name, make] : samples) {
        const std::string input = dir.file(std::string(name) + ".rtf");
        FileBytes::write(input, make());
        documents.push_back(input);
        for (const RemovalMode& mode : RemovalMode::all()) {
            const std::string path = dir.file(std::string(name) + "-" + mode.name + ".rtf");
            FileBytes::write(path, make());
            auto document = rtf::RtfDocument::open(path);
            mode.applyTo(*document);
            document->saveAs(path);
            documents.push_back(path);
        }
    }
    const auto pages = RenderedPages::of(dir, documents);
    ASSERT_EQ(pages.size(), documents.size());

    std::size_t at = 0;
    for (const auto& [name, make] : samples) {
        SCOPED_TRACE(name);
        const std::vector<std::string>& before = pages[at++];
        ASSERT_GE(before.size(), 2u);
        QStringList shown;
        for (const std::string& page : before)
            shown << tags(page);
        EXPECT_FALSE(shown.filter(QRegularExpression(QStringLiteral("^Q\\d\\dH"))).isEmpty()) << "no header rendered";
        for (const RemovalMode& mode : RemovalMode::all()) {
            SCOPED_TRACE(mode.name);
            const std::vector<std::string>& after = pages[at++];
            EXPECT_EQ(after.size(), before.size()) << "the page count changed";
            for (std::size_t page = 0; page < std::min(before.size(), after.size()); ++page) {
                SCOPED_TRACE("page " + std::to_string(page + 1));
                const QStringList expected = StructureFixture::expectedTags(
                    tags(before[page]), mode.headers, mode.footers, mode.firstPageOnly, static_cast<int>(page));
                EXPECT_EQ(tags(after[page]).join(QLatin1Char(' ')).toStdString(),
                    expected.join(QLatin1Char(' ')).toStdString());
            }
        }
    }
}

} // namespace
