/*
 * Accumulates a Word document in memory as WordprocessingML text and packs it into a zip package
 * on save. Body calls append to the last section, and story registers a header or footer on that
 * section; nextSection starts a new one, and the section list always holds at least one section.
 * On save, stories are numbered once across all sections in document order. sectionProperties,
 * contentTypes, documentRelationships and save all walk the sections in that same order, so part
 * names, relationship ids and section references agree. The logo PNG is stored only if some story
 * embeds its relationship id.
 */
#include "SampleDocument.h"

#include "SampleStyles.h"
#include "ZipPackage.h"

#include <QBuffer>

namespace {
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// This relationship id is shared by logo() and by the per-story relationship file that save
// writes; save detects use of the logo by searching each story's text for this id.
const QString kLogoRelId = QStringLiteral("rIdLogo");
const QString kXmlHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QString kStoryNamespaces
    = QStringLiteral(" xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                     " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                     " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                     " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                     " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"");

// toHtmlEscaped replaces <, >, & and double quotes, which covers XML text and double-quoted
// attributes.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString kindName(SampleDocument::Kind kind)
{
    return kind == SampleDocument::Kind::Header ? QStringLiteral("header") : QStringLiteral("footer");
}

QString slotName(SampleDocument::Slot slot)
{
    switch (slot) {
    case SampleDocument::Slot::First:
        return QStringLiteral("first");
    case SampleDocument::Slot::Even:
        return QStringLiteral("even");
    // Slot::Default, and any value not matched above, maps to "default".
    default:
        return QStringLiteral("default");
    }
}

QString bodyParagraph(const QString& style, const QString& text)
{
    // An empty style writes no paragraph properties, so the paragraph takes the document's default
    // style.
    const QString pPr
        = style.isEmpty() ? QString() : QStringLiteral("<w:pPr><w:pStyle w:val=\"%1\"/></w:pPr>").arg(style);
    return QStringLiteral("<w:p>%1<w:r><w:t xml:space=\"preserve\">%2</w:t></w:r></w:p>").arg(pPr, escaped(text));
}

// Stories are numbered from 1 across the whole document, with the kind as prefix: the list
// [Header, Footer, Header] gives header1.xml, footer2.xml and header3.xml.
QString storyPartName(const QList<SampleDocument::Kind>& kinds, int index)
{
    return kindName(kinds[index]) + QString::number(index + 1) + QStringLiteral(".xml");
}

}

SampleDocument::SampleDocument(QString title)
    : m_title(std::move(title))
{
}

void SampleDocument::setLogo(const QImage& logo)
{
    QBuffer buffer(&m_logoPng);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The size is kept so that logo() can derive the drawing's height from the image's aspect
    // ratio.
    m_logoSize = logo.size();
}

void SampleDocument::title(const QString& text)
{
    // Body calls always write into the last section; m_sections starts with one section, so there
    // is always one to append to.
    m_sections.last().body += bodyParagraph(QStringLiteral("Title"), text);
}
void SampleDocument::heading(const QString& text)
{
    m_sections.last().body += bodyParagraph(QStringLiteral("Heading1"), text);
}
void SampleDocument::paragraph(const QString& text)
{
    m_sections.last().body += bodyParagraph({}, text);
}

void SampleDocument::pageBreak()
{
    // A page break sits in a run inside its own otherwise empty paragraph.
    m_sections.last().body += QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
}

void SampleDocument::story(Kind kind, Slot slot, const QString& paragraphs)
{
    m_sections.last().stories.append({ kind, slot, paragraphs });
}

void SampleDocument::nextSection()
{
    m_sections.append(Section {});
}

// Properties are added in the order bold, colour, size, and the rPr wrapper is left out when there
// are none; a halfPoints value of 20 gives 10-point text.
QString SampleDocument::run(const QString& text, bool bold, int halfPoints, const QString& colour)
{
    QString rPr;
    if (bold)
        rPr += QStringLiteral("<w:b/>");
    if (!colour.isEmpty())
        rPr += QStringLiteral("<w:color w:val=\"%1\"/>").arg(colour);
    if (halfPoints > 0)
        rPr += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(halfPoints);
    if (!rPr.isEmpty())
        rPr = QStringLiteral("<w:rPr>") + rPr + QStringLiteral("</w:rPr>");
    return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(rPr, escaped(text));
}

QString SampleDocument::tab()
{
    return QStringLiteral("<w:r><w:tab/></w:r>");
}

QString SampleDocument::field(const QString& instruction)
{
    // A simple field whose cached result is the placeholder 1 until the field is recalculated; the
    // instruction is padded with a space on each side.
    return QStringLiteral("<w:fldSimple w:instr=\" %1 \"><w:r><w:t>1</w:t></w:r></w:fldSimple>").arg(instruction);
}

QString SampleDocument::logo(double widthCm) const
{
    // Drawing sizes are in EMUs, 360000 per centimetre. For a 4 cm logo of 384 by 120 pixels, cx
    // is 1440000 and cy is 1440000 * 120 / 384 = 450000, rounded down. Without a logo size the
    // extent is square, which also avoids dividing by a zero width.
    const qint64 cx = qRound64(widthCm * 360000);
    const qint64 cy = m_logoSize.isEmpty() ? cx : cx * m_logoSize.height() / m_logoSize.width();
    return QStringLiteral(
        "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%1\" cy=\"%2\"/>"
        "<wp:docPr id=\"1\" name=\"Logo\" descr=\"Kestrel Bay Harbour Trust logo\"/><wp:cNvGraphicFramePr>"
        "<a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" "
        "name=\"logo.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"%3\"/><a:stretch><a:fillRect/>"
        "</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r>")
        .arg(cx)
        .arg(cy)
        .arg(kLogoRelId);
}

QString SampleDocument::storyParagraph(const QString& style, const QString& runs, bool ruled)
{
    // Border size is in eighths of a point, so 6 is three quarters of a point; the space between
    // the text and the line is given in points.
    const QString border = ruled
        ? QStringLiteral("<w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"4\" w:color=\"2E74B5\"/></w:pBdr>")
        : QString();
    return QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"%1\"/>%2</w:pPr>%3</w:p>").arg(style, border, runs);
}

QString SampleDocument::sectionProperties(const Section& section, int firstStory) const
{
    QString xml = QStringLiteral("<w:sectPr>");
    // References are numbered from firstStory, the count of stories in earlier sections; a section
    // that follows one with two stories refers to rIdStory3 onwards.
    for (int i = 0; i < section.stories.size(); ++i) {
        const Story& s = section.stories[i];
        xml += QStringLiteral("<w:%1Reference w:type=\"%2\" r:id=\"rIdStory%3\"/>")
                   .arg(kindName(s.kind), slotName(s.slot))
                   .arg(firstStory + i + 1);
    }
    // This is an A4 page in twips with one-inch margins; headers and footers sit 708 twips from
    // the page edge.
    xml += QStringLiteral(
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
        "w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>");
    // titlePg makes this section use its First stories on its first page.
    if (section.titlePage)
        xml += QStringLiteral("<w:titlePg/>");
    return xml + QStringLiteral("</w:sectPr>");
}

QByteArray SampleDocument::documentPart() const
{
    QString xml = kXmlHead + QStringLiteral("<w:document%1><w:body>").arg(kStoryNamespaces);
    int firstStory = 0;
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        xml += section.body;
        const QString properties = sectionProperties(section, firstStory);
        // Every section except the last ends with an empty paragraph that carries its properties;
        // the last section's properties close the body directly.
        xml += i + 1 < m_sections.size() ? QStringLiteral("<w:p><w:pPr>%1</w:pPr></w:p>").arg(properties) : properties;
        // firstStory must advance in the same order in which contentTypes and
        // documentRelationships number the stories.
        firstStory += static_cast<int>(section.stories.size());
    }
    return (xml + QStringLiteral("</w:body></w:document>")).toUtf8();
}

QByteArray SampleDocument::contentTypes() const
{
    const QString main = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    QString xml = kXmlHead
        + QStringLiteral(
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"png\" "
            "ContentType=\"image/png\"/>");
    auto override = [&](const QString& part, const QString& type) {
        xml += QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(part, type);
    };
    override(QStringLiteral("/word/document.xml"), main + QStringLiteral("document.main+xml"));
    override(QStringLiteral("/word/styles.xml"), main + QStringLiteral("styles+xml"));
    override(QStringLiteral("/word/settings.xml"), main + QStringLiteral("settings+xml"));
    // Story kinds, collected in document order, give each part its index and its header or footer
    // content type.
    QList<Kind> kinds;
    for (const Section& s : m_sections)
        for (const Story& story : s.stories)
            kinds << story.kind;
    for (int i = 0; i < kinds.size(); ++i)
        override(
            QStringLiteral("/word/") + storyPartName(kinds, i), main + kindName(kinds[i]) + QStringLiteral("+xml"));
    override(QStringLiteral("/docProps/core.xml"),
        QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    override(QStringLiteral("/docProps/app.xml"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
    return (xml + QStringLiteral("</Types>")).toUtf8();
}

QByteArray SampleDocument::documentRelationships() const
{
    QString xml = kXmlHead
        + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    xml += QStringLiteral("<Relationship Id=\"rIdStyles\" Type=\"%1/styles\" Target=\"styles.xml\"/>").arg(kRelBase);
    xml += QStringLiteral("<Relationship Id=\"rIdSettings\" Type=\"%1/settings\" Target=\"settings.xml\"/>")
               .arg(kRelBase);
    QList<Kind> kinds;
    for (const Section& s : m_sections)
        for (const Story& story : s.stories)
            kinds << story.kind;
    // Ids and targets follow the same global numbering that sectionProperties uses for its
    // references.
    for (int i = 0; i < kinds.size(); ++i)
        xml += QStringLiteral("<Relationship Id=\"rIdStory%1\" Type=\"%2/%3\" Target=\"%4\"/>")
                   .arg(i + 1)
                   .arg(kRelBase, kindName(kinds[i]), storyPartName(kinds, i));
    return (xml + QStringLiteral("</Relationships>")).toUtf8();
}

void SampleDocument::save(const QString& path) const
{
    ZipPackage package;
    package.add(QStringLiteral("[Content_Types].xml"), contentTypes());
    package.add(QStringLiteral("_rels/.rels"),
        (kXmlHead
            + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                             "<Relationship Id=\"rId1\" Type=\"%1/officeDocument\" Target=\"word/document.xml\"/>"
                             "<Relationship Id=\"rId2\" "
                             "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                             "core-properties\" Target=\"docProps/core.xml\"/>"
                             "<Relationship Id=\"rId3\" Type=\"%1/extended-properties\" "
                             "Target=\"docProps/app.xml\"/></Relationships>")
                  .arg(kRelBase))
            .toUtf8());
    package.add(QStringLiteral("word/document.xml"), documentPart());
    package.add(QStringLiteral("word/_rels/document.xml.rels"), documentRelationships());
    package.add(QStringLiteral("word/styles.xml"), SampleStyles());
    package.add(QStringLiteral("word/settings.xml"),
        (kXmlHead
            + QStringLiteral("<w:settings xmlns:w=\"%1\"><w:defaultTabStop w:val=\"720\"/>%2"
                             "<w:characterSpacingControl w:val=\"doNotCompress\"/></w:settings>")
                  .arg(kW, m_evenAndOdd ? QStringLiteral("<w:evenAndOddHeaders/>") : QString()))
            .toUtf8());

    // stories holds pointers into m_sections, which stay valid for this call because save is const
    // and changes no section.
    QList<Kind> kinds;
    QList<const Story*> stories;
    for (const Section& s : m_sections)
        for (const Story& story : s.stories) {
            kinds << story.kind;
            stories << &story;
        }
    bool logoUsed = false;
    for (int i = 0; i < stories.size(); ++i) {
        const QString root = stories[i]->kind == Kind::Header ? QStringLiteral("w:hdr") : QStringLiteral("w:ftr");
        const QString name = storyPartName(kinds, i);
        package.add(QStringLiteral("word/") + name,
            (kXmlHead + QStringLiteral("<%1%2>%3</%1>").arg(root, kStoryNamespaces, stories[i]->paragraphs)).toUtf8());
        // Only a story that contains the logo's relationship id gets a relationship file, named
        // after its part and pointing at media/logo.png.
        if (stories[i]->paragraphs.contains(kLogoRelId)) {
            logoUsed = true;
            package.add(QStringLiteral("word/_rels/") + name + QStringLiteral(".rels"),
                (kXmlHead
                    + QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                     "relationships\"><Relationship Id=\"%1\" Type=\"%2/image\" "
                                     "Target=\"media/logo.png\"/></Relationships>")
                          .arg(kLogoRelId, kRelBase))
                    .toUtf8());
        }
    }
    // The image is added once however many stories show it, and not at all when none does.
    if (logoUsed)
        package.add(QStringLiteral("word/media/logo.png"), m_logoPng, false);

    package.add(QStringLiteral("docProps/core.xml"),
        (kXmlHead
            + QStringLiteral("<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                             "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>%1</dc:title>"
                             "<dc:creator>Clerestine sample documents</dc:creator></cp:coreProperties>")
                  .arg(escaped(m_title)))
            .toUtf8());
    package.add(QStringLiteral("docProps/app.xml"),
        (kXmlHead
            + QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                             "extended-properties\"><Application>Clerestine sample generator</Application>"
                             "</Properties>"))
            .toUtf8());
    package.save(path);
}
