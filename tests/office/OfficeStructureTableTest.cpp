// Every document structure in every older format (RTF through our own engine, Word 97 through
// our own engine and through LibreOffice, the others through LibreOffice), through the six ways of
// removing (headers, footers or both; all pages or the first page only), judged page by page on
// what LibreOffice renders before and after: exactly the asked stories are gone from exactly the
// asked pages, every other header and footer shows what it showed, once, the body is unchanged
// and no page is added. One case per structure and format; filter by either name.
#include "BothEnginesRegistration.h"
#include "EngineWordApplication.h"
#include "Failure.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "OfficePages.h"
#include "OfficeWordApplication.h"
#include "RemovalContext.h"
#include "RoutingWordApplication.h"
#include "ScriptedUserInteraction.h"
#include "StructureFixture.h"
#include "TestFiles.h"
#include "WordBinarySections.h"

#include "ComponentRegistry.h"
#include "WordApplication.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Format {
    const char* name;
    const char* filter; // LibreOffice's export filter that makes the input from the RTF
    const char* suffix;
    const char* magic; // how a saved file of that format begins
    bool word97 = false; // a Word 97 document goes to our Word 97 engine first
};

const Format kFormats[] = {
    { "doc", "MS Word 97", ".doc", "\xD0\xCF\x11\xE0" },
    { "rtf", nullptr, ".rtf", "{\\rtf" },
    { "odt", "writer8", ".odt", "PK" },
    { "docOwn", "MS Word 97", ".doc", "\xD0\xCF\x11\xE0", true },
};

struct Mode {
    const char* name;
    bool headers, footers, firstOnly;
};

struct Refusal {
    const char* structure;
    const char* format;
    bool firstOnly; // only the first-page modes are refused
    const char* says; // in the message that names the document
};

// What may not be written back: a document that cannot fails by name and shows what it showed;
// saved, it is judged as every other. None at present. RTF, which LibreOffice's export cannot
// write with a page style's own first page, even and odd pages or sections without stories of
// their own, goes to our own RTF engine, which keeps them all.
const std::vector<Refusal> kRefusals {};

// Whether a refusal of that structure, format and mode may say so.
bool mayRefuse(const QString& structure, const Format& format, bool firstOnly, const QString& message)
{
    for (const Refusal& refusal : kRefusals)
        if (structure == QLatin1String(refusal.structure) && QLatin1String(format.name) == QLatin1String(refusal.format)
            && (firstOnly || !refusal.firstOnly) && message.contains(QLatin1String(refusal.says)))
            return true;
    return false;
}

const Mode kModes[] = {
    { "headers, all pages", true, false, false },
    { "footers, all pages", false, true, false },
    { "both, all pages", true, true, false },
    { "headers, first page", true, false, true },
    { "footers, first page", false, true, true },
    { "both, first page", true, true, true },
};

class OfficeStructures : public testing::TestWithParam<std::tuple<QString, int>> {
protected:
    void SetUp() override
    {
        if (const auto missing = OfficePages::missingTools())
            GTEST_SKIP() << missing->toStdString();
        m_word.emplace(kFormats[std::get<1>(GetParam())].word97, [this](const QString& note) { m_handedOver << note; });
    }

    QStringList m_handedOver; // why our Word 97 engine handed a document to LibreOffice
    std::optional<BothEnginesRegistration> m_word;
    ScriptedUserInteraction m_ui;
};

TEST_P(OfficeStructures, SixModesRemoveExactlyWhatWasAsked)
{
    const auto& [structure, formatIndex] = GetParam();
    const Format& format = kFormats[formatIndex];
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("fixture.rtf"));
    {
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(StructureFixture::rtf(structure).toLatin1());
    }
    const QString input = dir.filePath(QStringLiteral("input") + QLatin1String(format.suffix));
    if (format.filter)
        OfficePages::convert(rtf, input, QLatin1String(format.filter));
    else
        ASSERT_TRUE(QFile::copy(rtf, input));
    const QStringList before = OfficePages::of(input);
    ASSERT_GE(before.size(), 2);
    // Every page but a blank title page shows a header or a footer to begin with.
    for (int page = 1; page < before.size(); ++page)
        ASSERT_NE(StructureFixture::expectedTags(StructureFixture::tagsOn(before[page]), true, true, false, page),
            StructureFixture::tagsOn(before[page]))
            << before[page].toStdString();

    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        const QString path
            = dir.filePath(QStringLiteral("mode%1%2").arg(&mode - kModes).arg(QLatin1String(format.suffix)));
        ASSERT_TRUE(QFile::copy(input, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        FakeOptions options;
        options.all = !mode.firstOnly;
        options.firstOnly = mode.firstOnly;
        options.toFolder = false;
        options.beside = true;
        const RemovalContext context { m_ui, options };
        QStringList messages; // shown, or passed up to the batch run as it would be
        for (const bool headers : { true, false }) {
            if (headers ? !mode.headers : !mode.footers)
                continue;
            try {
                if (headers)
                    ClearHeaderFromFile(path, context);
                else
                    ClearFooterFromFile(path, context);
            } catch (const Failure& failure) {
                messages << failure.description();
            }
            while (m_ui.hasPrompts())
                messages << m_ui.take().text;
        }
        // In every page our engine does the work itself, unless a shape stands in a story it empties.
        if (format.word97 && !mode.firstOnly) {
            for (const QString& why : std::exchange(m_handedOver, {}))
                EXPECT_TRUE(why.contains(QStringLiteral("shape or text box"))) << why.toStdString();
        }
        m_handedOver.clear();
        if (!messages.isEmpty()) {
            for (const QString& message : messages) {
                EXPECT_TRUE(message.startsWith(QStringLiteral("\"%1\" ").arg(path))) << message.toStdString();
                EXPECT_TRUE(mayRefuse(structure, format, mode.firstOnly, message)) << message.toStdString();
            }
            // What a pass saved before the refusal stays; nothing else changed.
            const QStringList after = OfficePages::of(path);
            ASSERT_EQ(after.size(), before.size());
            for (int page = 0; page < before.size(); ++page) {
                const QStringList was = StructureFixture::tagsOn(before[page]);
                const QStringList now = StructureFixture::tagsOn(after[page]);
                for (const QString& tag : now)
                    EXPECT_EQ(now.count(tag), was.count(tag)) << "page " << page + 1 << ": " << tag.toStdString();
                EXPECT_EQ(now.filter(QRegularExpression(QStringLiteral("^Q\\d\\dB"))),
                    was.filter(QRegularExpression(QStringLiteral("^Q\\d\\dB"))));
            }
            continue;
        }
        EXPECT_TRUE(bytesOf(path).startsWith(format.magic)) << "not saved in its own format";
        if (QLatin1String(format.name) == QLatin1String("doc")) {
            EXPECT_EQ(
                word97::wordBinarySectionCount(path.toStdString()), word97::wordBinarySectionCount(input.toStdString()))
                << "sections merged, dropped or added";
        }

        const QStringList after = OfficePages::of(path);
        EXPECT_EQ(after.size(), before.size()) << "the page count changed";
        for (int page = 0; page < std::min(before.size(), after.size()); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const QStringList shown = StructureFixture::tagsOn(after[page]);
            const QStringList expected = StructureFixture::expectedTags(
                StructureFixture::tagsOn(before[page]), mode.headers, mode.footers, mode.firstOnly, page);
            EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OfficeStructures,
    testing::Combine(testing::ValuesIn(StructureFixture::names()), testing::Values(0, 1, 2, 3)),
    [](const testing::TestParamInfo<std::tuple<QString, int>>& info) {
        return std::get<0>(info.param).toStdString() + "_" + kFormats[std::get<1>(info.param)].name;
    });

} // namespace
