// What LibreOffice writes besides the emptied headers and footers: relative hyperlinks that lead
// where they led from the original's place, and the document's own properties as they were.
#include "FakeOptions.h"
#include "HeaderFooterRemoval.h"
#include "OfficePages.h"
#include "ProductionComponents.h"
#include "RemovalContext.h"
#include "ScriptedUserInteraction.h"
#include "ZipFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char kNamespaces[] = R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.3")";

// Properties a user's word processor set, as OpenDocument keeps them.
const char kMeta[] = R"(<office:meta>
  <meta:initial-creator>Ada Author</meta:initial-creator>
  <meta:creation-date>2020-01-02T03:04:05</meta:creation-date>
  <dc:creator>Bob Editor</dc:creator>
  <dc:date>2021-02-03T04:05:06</dc:date>
  <meta:editing-cycles>7</meta:editing-cycles>
  <meta:editing-duration>PT1H2M3S</meta:editing-duration>
 </office:meta>)";

// An OpenDocument text with a header, a footer and links relative to its folder (a link in a
// package starts from the package itself, hence the first "..").
void writeLinkedDocument(const QString& path)
{
    const std::string open = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-");
    ZipFile::write(path.toStdString(),
        {
            { "mimetype", "application/vnd.oasis.opendocument.text", true },
            { "META-INF/manifest.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>
</manifest:manifest>)" },
            { "meta.xml", open + "meta" + kNamespaces + ">" + kMeta + "</office:document-meta>" },
            { "styles.xml", open + "styles" + kNamespaces + R"(><office:automatic-styles>
  <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
   <style:header-style/><style:footer-style/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">
  <style:header><text:p>HEADTEXT</text:p></style:header><style:footer><text:p>FOOTTEXT</text:p></style:footer>
 </style:master-page></office:master-styles></office:document-styles>)" },
            { "content.xml", open + "content" + kNamespaces + R"(><office:body><office:text>
  <text:p>See <text:a xlink:type="simple" xlink:href="../sibling.odt">the sibling</text:a> and
   <text:a xlink:type="simple" xlink:href="../../shared/other.odt">the other</text:a>.</text:p>
 </office:text></office:body></office:document-content>)" },
        });
}

QString partOf(const QString& package, const std::string& name)
{
    for (const auto& [entry, data] : ZipFile::readAll(package.toStdString()))
        if (entry == name)
            return QString::fromStdString(data);
    return {};
}

QStringList matches(const QString& text, const QString& pattern)
{
    QStringList found;
    for (const auto& match : QRegularExpression(pattern).globalMatch(text))
        found << match.captured(1);
    return found;
}

class OfficeSavedResult : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = OfficePages::missingTools())
            GTEST_SKIP() << missing->toStdString();
    }

    ScriptedUserInteraction m_ui;
    // As the program has them: a second pass goes on from what LibreOffice read back of the first.
    // LibreOffice alone: OpenDocument text would otherwise go to our own engine.
    ProductionComponents m_components { m_ui, ProductionComponents::defaultOfficeCallLimit, false,
        EngineChoice::LibreOfficeOnly };
};

TEST_F(OfficeSavedResult, RelativeLinksAndPropertiesSurviveEverySave)
{
    struct Row {
        const char* name;
        bool toFolder;
        bool footers; // a second pass, from LibreOffice's reading of the first result
    };
    const Row rows[] = {
        { "to a folder, headers", true, false },
        { "to a folder, headers and footers", true, true },
        { "in place, headers and footers", false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir root;
        // Deeper below the temporary folder than LibreOffice's own folders, so that a link made
        // relative to one of those cannot lead to the right place by chance.
        const QDir in(root.filePath(QStringLiteral("a/in"))), out(root.filePath(QStringLiteral("b/c/out")));
        ASSERT_TRUE(QDir().mkpath(in.path()) && QDir().mkpath(out.path()));
        const QString original = in.filePath(QStringLiteral("linked.odt"));
        writeLinkedDocument(original);
        FakeOptions options;
        options.toFolder = row.toFolder;
        options.beside = !row.toFolder;
        options.folder = out.path();
        const RemovalContext context { m_ui, options };
        const PassResult headers = ClearHeaderFromFile(original, context);
        if (row.footers)
            ClearFooterFromFile(headers.outputPath, context);
        EXPECT_FALSE(m_ui.hasPrompts()) << m_ui.take().text.toStdString();

        const QString result = (row.toFolder ? out : in).filePath(QStringLiteral("linked.odt"));
        const QString styles = partOf(result, "styles.xml");
        ASSERT_FALSE(styles.isEmpty() || styles.contains(QStringLiteral("HEADTEXT"))) << "not processed";
        EXPECT_EQ(styles.contains(QStringLiteral("FOOTTEXT")), !row.footers);

        // Saved by us, the document still tells who saved it last, when, and how often.
        const QString meta = partOf(result, "meta.xml");
        for (const char* property : { "meta:initial-creator", "meta:creation-date", "dc:creator", "dc:date",
                 "meta:editing-cycles", "meta:editing-duration" }) {
            const QString pattern = QStringLiteral("<%1>([^<]*)<").arg(QLatin1String(property));
            EXPECT_EQ(matches(meta, pattern), matches(QString::fromUtf8(kMeta), pattern)) << property;
        }

        const QStringList links = matches(partOf(result, "content.xml"), QStringLiteral(R"re(xlink:href="([^"]*)")re"));
        const QStringList targets { in.filePath(QStringLiteral("sibling.odt")),
            QDir::cleanPath(in.filePath(QStringLiteral("../shared/other.odt"))) };
        ASSERT_EQ(links.size(), targets.size());
        for (int i = 0; i < links.size(); ++i) {
            EXPECT_FALSE(links[i].contains(QLatin1Char(':'))) << links[i].toStdString() << " is no longer relative";
            EXPECT_EQ(QDir::cleanPath(result + QLatin1Char('/') + links[i]), targets[i]) << links[i].toStdString();
        }
    }
}

} // namespace
