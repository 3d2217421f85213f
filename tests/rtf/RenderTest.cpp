// Every document structure through the six ways of removing, judged page by page on what
// LibreOffice renders before and after: exactly the asked stories are gone from exactly the asked
// pages, every other header and footer shows what it showed, once, the body is unchanged and no
// page is added. The structures are those the LibreOffice engine is judged on.
#include "Document.h"
#include "FileBytes.h"
#include "RemovalModes.h"
#include "RenderedPages.h"
#include "StructureFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

class RtfStructures : public testing::TestWithParam<QString> { };

TEST_P(RtfStructures, SixModesRemoveExactlyWhatWasAsked)
{
    if (!RenderedPages::available())
        GTEST_SKIP() << "soffice or pdftotext is not installed";
    TempDir dir;
    const std::string input = dir.file("input.rtf");
    FileBytes::write(input, StructureFixture::rtf(GetParam()).toStdString());
    std::vector<std::string> documents { input };
    for (const RemovalMode& mode : RemovalMode::all()) {
        const std::string path = dir.file(std::string(mode.name) + ".rtf");
        FileBytes::write(path, FileBytes::read(input));
        auto document = rtf::Document::open(path);
        mode.applyTo(*document);
        document->saveAs(path);
        documents.push_back(path);
    }
    const auto pages = RenderedPages::of(dir, documents);
    const auto tags = [](const std::string& page) { return StructureFixture::tagsOn(QString::fromStdString(page)); };
    const std::vector<std::string>& before = pages[0];
    ASSERT_GE(before.size(), 2u);
    for (std::size_t m = 0; m < RemovalMode::all().size(); ++m) {
        const RemovalMode& mode = RemovalMode::all()[m];
        SCOPED_TRACE(mode.name);
        const std::vector<std::string>& after = pages[m + 1];
        EXPECT_EQ(after.size(), before.size()) << "the page count changed";
        for (std::size_t page = 0; page < std::min(before.size(), after.size()); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const QStringList expected = StructureFixture::expectedTags(
                tags(before[page]), mode.headers, mode.footers, mode.firstPageOnly, static_cast<int>(page));
            EXPECT_EQ(
                tags(after[page]).join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RtfStructures, testing::ValuesIn(StructureFixture::names()),
    [](const testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
