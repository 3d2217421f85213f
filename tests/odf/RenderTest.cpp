// OpenDocument texts of the structures page styles come in, through the six ways of removing,
// judged page by page on what LibreOffice renders before and after: exactly the asked bands are
// gone from exactly the asked pages, every other header and footer shows what it showed, once,
// the body is unchanged and no page is added. Only rendering shows that LibreOffice reads the
// first-page bands we add as meant.
#include "OdfDocument.h"
#include "RenderedPages.h"
#include "SampleFile.h"
#include "StructureFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

using engine::StoryKind;
using engine::StorySlot;

struct Mode {
    const char* name;
    bool headers;
    bool footers;
    bool firstPageOnly;
};

const Mode kModes[] = { { "HeadersAllPages", true, false, false }, { "FootersAllPages", false, true, false },
    { "BothAllPages", true, true, false }, { "HeadersFirstPage", true, false, true },
    { "FootersFirstPage", false, true, true }, { "BothFirstPage", true, true, true } };

// As the run does it: all pages empties every band shown; the first page only gives page 1 its
// own bands, then empties that page's band of each kind removed.
void apply(const Mode& mode, odf::OdfDocument& document)
{
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
        if (!(kind == StoryKind::Header ? mode.headers : mode.footers))
            continue;
        if (mode.firstPageOnly) {
            document.setDifferentFirstPage(0);
            document.clearStory({ 0, kind, StorySlot::First });
            continue;
        }
        for (const auto& ref : document.shownStories(kind))
            document.clearStory(ref);
    }
}

std::string tagged(const std::string& tag)
{
    return OdfSample::paragraph(tag);
}

// Body pages: `pages` paragraphs, each starting a page, the first `first` of them in page style
// `firstStyle`'s paragraph style "P1", the rest plain page breaks ("PB") until "PL" starts Landscape.
OdfSample structure(const std::vector<OdfSample::MasterPage>& masters, const std::vector<std::string>& bodyStyles)
{
    OdfSample sample;
    sample.masterPages = masters;
    sample.styles = { { "P1", "", "", false }, { "PB", "", "", false, true, "paragraph", true },
        { "PF", "", "First_20_Page", true }, { "PL", "", "Landscape", true } };
    int page = 0;
    for (const std::string& style : bodyStyles)
        sample.body += "<text:p text:style-name=\"" + style + "\">Q00BP" + std::to_string(10 + page++) + "</text:p>";
    return sample;
}

TEST(OdfRendering, SixModesOnPageStyleStructures)
{
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    using MP = OdfSample::MasterPage;
    const std::vector<std::pair<const char*, OdfSample>> samples {
        { "leftPagesAndASecondStyle",
            structure(
                { MP { "Standard", "",
                      { { "header", tagged("Q01HDEF") }, { "header-left", tagged("Q01HEVN") },
                          { "footer", tagged("Q01FDEF") } } },
                    MP { "Landscape", "", { { "header", tagged("Q02HDEF") }, { "footer", tagged("Q02FDEF") } } } },
                { "P1", "PB", "PB", "PL" }) },
        { "firstPageBandsOfItsOwn",
            structure({ MP { "Standard", "",
                          { { "header", tagged("Q01HDEF") }, { "header-first", tagged("Q01HFST") },
                              { "footer", tagged("Q01FDEF") }, { "footer-first", tagged("Q01FFST") } } } },
                { "P1", "PB" }) },
        { "firstPageHeaderOnly",
            structure({ MP { "Standard", "",
                          { { "header", tagged("Q01HDEF") }, { "header-first", tagged("Q01HFST") },
                              { "footer", tagged("Q01FDEF") } } } },
                { "P1", "PB" }) },
        { "coverPageStyle",
            structure({ MP { "First_20_Page", "Standard", { { "header", tagged("Q01HCOV") } } },
                          MP { "Standard", "", { { "header", tagged("Q02HDEF") }, { "footer", tagged("Q02FDEF") } } } },
                { "PF", "PB" }) },
        { "leftPagesSwitchedOff",
            structure({ MP { "Standard", "",
                          { { "header", tagged("Q01HDEF") }, { "header-left", tagged("Q01HOFF"), true },
                              { "footer", tagged("Q01FDEF") } } } },
                { "P1", "PB" }) },
    };
    TempDir dir;
    std::vector<std::string> documents;
    for (const auto& [name, sample] : samples) {
        for (const SampleForm form : { SampleForm::Package, SampleForm::Flat }) {
            documents.push_back(writeSample(dir, sample, form, std::string(name) + "-" + nameOf(form)));
            for (const Mode& mode : kModes) {
                const std::string path
                    = writeSample(dir, sample, form, std::string(name) + "-" + nameOf(form) + "-" + mode.name);
                auto document = odf::OdfDocument::open(path);
                apply(mode, *document);
                document->saveAs(path);
                documents.push_back(path);
            }
        }
    }
    const auto pages = RenderedPages::of(dir, documents);
    ASSERT_EQ(pages.size(), documents.size());

    std::size_t at = 0;
    for (const auto& [name, sample] : samples) {
        for (const SampleForm form : { SampleForm::Package, SampleForm::Flat }) {
            SCOPED_TRACE(std::string(name) + " " + nameOf(form));
            const std::vector<std::string>& before = pages[at++];
            ASSERT_GE(before.size(), 2u);
            QStringList shown;
            for (const std::string& page : before)
                shown << StructureFixture::tagsOn(QString::fromStdString(page));
            EXPECT_FALSE(shown.filter(QRegularExpression(QStringLiteral("^Q\\d\\dH"))).isEmpty())
                << "no header rendered";
            for (const Mode& mode : kModes) {
                SCOPED_TRACE(mode.name);
                const std::vector<std::string>& after = pages[at++];
                EXPECT_EQ(after.size(), before.size()) << "the page count changed";
                for (std::size_t page = 0; page < std::min(before.size(), after.size()); ++page) {
                    SCOPED_TRACE("page " + std::to_string(page + 1));
                    const QStringList expected
                        = StructureFixture::expectedTags(StructureFixture::tagsOn(QString::fromStdString(before[page])),
                            mode.headers, mode.footers, mode.firstPageOnly, static_cast<int>(page));
                    EXPECT_EQ(StructureFixture::tagsOn(QString::fromStdString(after[page]))
                                  .join(QLatin1Char(' '))
                                  .toStdString(),
                        expected.join(QLatin1Char(' ')).toStdString());
                }
            }
        }
    }
}

} // namespace
