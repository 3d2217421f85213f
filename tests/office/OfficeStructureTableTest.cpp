// Every document structure in every format LibreOffice serves for us, through the six ways of
// removing (headers, footers or both; all pages or the first page only), judged page by page on
// what LibreOffice renders before and after: exactly the asked stories are gone from exactly the
// asked pages, every other header and footer shows what it showed, once, the body is unchanged
// and no page is added. One case per structure and format; filter by either name.
#include "EngineWordApplication.h"
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "OfficePages.h"
#include "OfficeWordApplication.h"
#include "RemovalContext.h"
#include "RoutingWordApplication.h"
#include "ScriptedUserInteraction.h"
#include "StructureFixture.h"

#include "ComponentRegistry.h"
#include "WordApplication.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

struct Format {
    const char* name;
    const char* filter;   // LibreOffice's export filter that makes the input from the RTF
    const char* suffix;
    const char* magic;    // how a saved file of that format begins
};

const Format kFormats[] = {
    { "doc", "MS Word 97", ".doc", "\xD0\xCF\x11\xE0" },
    { "rtf", nullptr, ".rtf", "{\\rtf" },
    { "odt", "writer8", ".odt", "PK" },
};

struct Mode {
    const char* name;
    bool headers, footers, firstOnly;
};

const Mode kModes[] = {
    { "headers, all pages", true, false, false },   { "footers, all pages", false, true, false },
    { "both, all pages", true, true, false },       { "headers, first page", true, false, true },
    { "footers, first page", false, true, true },   { "both, first page", true, true, true },
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a page must show afterwards: what it showed, less the removed kinds when it is a page
// they are removed from.
QStringList expectedTags(const QStringList& before, const Mode& mode, int page)
{
    if (mode.firstOnly && page > 0)
        return before;
    QStringList kept;
    for (const QString& tag : before) {
        const QChar kind = tag.at(3);
        if ((kind == QLatin1Char('H') && mode.headers) || (kind == QLatin1Char('F') && mode.footers))
            continue;
        kept << tag;
    }
    return kept;
}

class OfficeStructures : public testing::TestWithParam<std::tuple<QString, int>> {
protected:
    void SetUp() override
    {
        if (const auto missing = OfficePages::missingTools())
            GTEST_SKIP() << missing->toStdString();
        ComponentRegistry::instance().registerClass(kWordClass, [] {
            return std::make_shared<RoutingWordApplication>(std::make_shared<EngineWordApplication>(),
                                                            [] { return std::make_shared<OfficeWordApplication>(); });
        });
    }
    void TearDown() override { ComponentRegistry::instance().unregisterClass(kWordClass); }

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
        ASSERT_NE(expectedTags(StructureFixture::tagsOn(before[page]), kModes[2], page), StructureFixture::tagsOn(before[page]))
            << before[page].toStdString();

    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        const QString path = dir.filePath(QStringLiteral("mode%1%2").arg(&mode - kModes).arg(QLatin1String(format.suffix)));
        ASSERT_TRUE(QFile::copy(input, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        FakeOptions options;
        options.all = !mode.firstOnly;
        options.firstOnly = mode.firstOnly;
        options.toFolder = false;
        options.beside = true;
        const RemovalContext context { m_ui, options };
        if (mode.headers)
            ClearHeaderFromFile(path, context);
        if (mode.footers)
            ClearFooterFromFile(path, context);
        if (m_ui.hasPrompts()) {
            ADD_FAILURE() << m_ui.take().text.toStdString();
            continue;
        }
        EXPECT_TRUE(bytesOf(path).startsWith(format.magic)) << "not saved in its own format";

        const QStringList after = OfficePages::of(path);
        EXPECT_EQ(after.size(), before.size()) << "the page count changed";
        for (int page = 0; page < std::min(before.size(), after.size()); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            const QStringList shown = StructureFixture::tagsOn(after[page]);
            const QStringList expected = expectedTags(StructureFixture::tagsOn(before[page]), mode, page);
            EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OfficeStructures,
                         testing::Combine(testing::ValuesIn(StructureFixture::names()), testing::Values(0, 1, 2)),
                         [](const testing::TestParamInfo<std::tuple<QString, int>>& info) {
                             return std::get<0>(info.param).toStdString() + "_" + kFormats[std::get<1>(info.param)].name;
                         });

} // namespace
