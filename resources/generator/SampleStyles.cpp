/*
 * Builds the styles part as UTF-8 XML text: document defaults, a justified Normal style and four
 * paragraph styles based on it. The lambda fills one style from its id, name and paragraph and run
 * properties. Header and Footer share one set of tab stops and tight spacing.
 */
#include "SampleStyles.h"

#include <QString>

namespace {
const QString kXmlHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
}

QByteArray SampleStyles()
{
    auto paragraphStyle = [](const char* id, const char* name, const QString& pPr, const QString& rPr) {
        return QStringLiteral(
            "<w:style w:type=\"paragraph\" w:styleId=\"%1\"><w:name w:val=\"%2\"/>"
            "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:pPr>%3</w:pPr><w:rPr>%4</w:rPr></w:style>")
            .arg(QLatin1String(id), QLatin1String(name), pPr, rPr);
    };
    const QString sans = QStringLiteral("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>");
    // Positions are in twentieths of a point, so the centre stop sits exactly halfway to the right
    // stop. Single spacing with no space after overrides the body defaults for these two styles.
    const QString storyPPr = QStringLiteral(
        "<w:tabs><w:tab w:val=\"center\" w:pos=\"4513\"/><w:tab w:val=\"right\" w:pos=\"9026\"/></w:tabs>"
        "<w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>");
    QString xml = kXmlHead + QStringLiteral("<w:styles xmlns:w=\"%1\">").arg(kW);
    // Sizes are in half-points, so 23 gives 11.5 point body text, and a line value of 288 means
    // 1.2 lines.
    xml += QStringLiteral(
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
        "w:cs=\"Times New Roman\"/><w:sz w:val=\"23\"/><w:lang w:val=\"en-GB\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"288\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>");
    xml += QStringLiteral(
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
        "<w:pPr><w:jc w:val=\"both\"/></w:pPr></w:style>");
    xml += paragraphStyle("Title", "Title", QStringLiteral("<w:spacing w:after=\"240\"/><w:jc w:val=\"left\"/>"),
        sans + QStringLiteral("<w:b/><w:color w:val=\"1F3864\"/><w:sz w:val=\"44\"/>"));
    // Outline level 0 makes this the top level of the document outline. keepNext holds the heading
    // on the same page as the paragraph after it.
    xml += paragraphStyle("Heading1", "heading 1",
        QStringLiteral("<w:keepNext/><w:spacing w:before=\"280\" w:after=\"120\"/><w:jc w:val=\"left\"/>"
                       "<w:outlineLvl w:val=\"0\"/>"),
        sans + QStringLiteral("<w:b/><w:color w:val=\"2E74B5\"/><w:sz w:val=\"30\"/>"));
    xml += paragraphStyle(
        "Header", "header", storyPPr, sans + QStringLiteral("<w:color w:val=\"404040\"/><w:sz w:val=\"18\"/>"));
    xml += paragraphStyle(
        "Footer", "footer", storyPPr, sans + QStringLiteral("<w:color w:val=\"595959\"/><w:sz w:val=\"17\"/>"));
    xml += QStringLiteral("</w:styles>");
    return xml.toUtf8();
}
