/*
 * Generates small RTF documents from a table of named builders and reads back the tags a rendered
 * page shows. Helpers compose the pieces: tag() makes a seven-character marker, story() a header
 * or footer group, body() the page paragraphs, sectionStart() the section properties and
 * document() the page-setup frame. structures() combines them per structure in a static map built
 * on first use; names() lists its keys, and rtf() runs one builder. tagsOn() and expectedTags()
 * let a test compare a page's tags before and after headers or footers are removed.
 */
#include "StructureFixture.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

// The section is zero-padded to two digits, so tag(1, 'H', "DEF") gives "Q01HDEF"; `what` must be
// three capitals or digits for tagsOn() to find the tag.
QString tag(int section, char kind, const char* what)
{
    return QStringLiteral("Q%1%2%3")
        .arg(section, 2, 10, QLatin1Char('0'))
        .arg(QLatin1Char(kind))
        .arg(QLatin1String(what));
}

// A header or footer destination ("header", "footerf", "headerl"...) holding its tag and `extra`.
QString story(const char* destination, const QString& tag, const QString& extra = {})
{
    // \plain resets character formatting so every story starts from defaults; `extra` follows the
    // tag inside the same paragraph.
    return QStringLiteral("{\\%1 \\pard\\plain %2%3\\par}\n").arg(QLatin1String(destination), tag, extra);
}

// Footer extra holding a PAGE field with a stored result of 1; " page 1" does not fit the tag
// pattern, so tagsOn() ignores it.
const QString kPageField = QStringLiteral(" page {\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}");

// Page numbers are three digits: body(2, 2) yields a paragraph "Q02B001", then "\page " and a
// paragraph "Q02B002".
QString body(int section, int pages)
{
    QString text;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            text += QStringLiteral("\\page ");
        text += QStringLiteral("\\pard\\plain ")
            + tag(section, 'B', QString::number(page).rightJustified(3, QLatin1Char('0')).toLatin1().constData())
            + QStringLiteral("\\par\n");
    }
    return text;
}

QString document(const QString& sections, const QString& settings = {})
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\n"
                          "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1700\\margb1700\n")
        + settings + sections + QStringLiteral("}\n");
}

// \sect closes the previous section, so only sections after the first get it; \sbkpage starts each
// section on a new page.
QString sectionStart(int section, const QString& properties = {})
{
    return (section > 1 ? QStringLiteral("\\sect") : QString())
        + QStringLiteral("\\sectd\\sbkpage\\headery567\\footery567") + properties + QLatin1Char('\n');
}

QString textBox(const QString& tag, const QString& placement)
{
    return QStringLiteral("{\\shp{\\*\\shpinst%1\\shpfhdr1\\shpwr3{\\sp{\\sn shapeType}{\\sv 202}}"
                          "{\\shptxt \\pard %2\\par}}}")
        .arg(placement, tag);
}

// The PNG bytes are hex-encoded as RTF \pict expects; picw/pich give the 8 pixel size and
// picwgoal/pichgoal show it at 567 twips, one centimetre.
QString picture()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw8\\pich8\\picwgoal567\\pichgoal567 %1}")
        .arg(QString::fromLatin1(png.toHex()));
}

// A function-local static, built once on first call; each lambda rebuilds its RTF on every rtf()
// call, and the std::map keeps the names sorted.
const std::map<QString, std::function<QString()>>& structures()
{
    static const std::map<QString, std::function<QString()>> all {
        { QStringLiteral("Plain"),
            [] {
                // One section with a default header and footer over three pages.
                return document(sectionStart(1) + story("header", tag(1, 'H', "DEF"))
                    + story("footer", tag(1, 'F', "DEF"), kPageField) + body(1, 3));
            } },
        { QStringLiteral("TitlePage"),
            [] {
                return document(sectionStart(1, QStringLiteral("\\titlepg")) + story("headerf", tag(1, 'H', "FST"))
                    + story("footerf", tag(1, 'F', "FST"), kPageField) + story("header", tag(1, 'H', "DEF"))
                    + story("footer", tag(1, 'F', "DEF"), kPageField) + body(1, 3));
            } },
        // Page 1 shows no header and no footer at all.
        { QStringLiteral("BlankTitlePage"),
            [] {
                return document(sectionStart(1, QStringLiteral("\\titlepg")) + story("header", tag(1, 'H', "DEF"))
                    + story("footer", tag(1, 'F', "DEF")) + body(1, 3));
            } },
        { QStringLiteral("EvenOdd"),
            [] {
                // \facingp in the document settings turns on separate left and right stories:
                // headerl and footerl serve even pages, headerr and footerr odd ones, and four
                // pages show each kind.
                return document(sectionStart(1, QStringLiteral("\\titlepg")) + story("headerf", tag(1, 'H', "FST"))
                        + story("footerf", tag(1, 'F', "FST")) + story("headerl", tag(1, 'H', "EVN"))
                        + story("headerr", tag(1, 'H', "ODD")) + story("footerl", tag(1, 'F', "EVN"), kPageField)
                        + story("footerr", tag(1, 'F', "ODD"), kPageField) + body(1, 4),
                    QStringLiteral("\\facingp\n"));
            } },
        // The first section's title page has a header of its own and no footer; the second
        // section takes the first's stories; the third has a first page with only a header.
        { QStringLiteral("LinkedSections"),
            [] {
                return document(sectionStart(1, QStringLiteral("\\titlepg")) + story("headerf", tag(1, 'H', "FST"))
                    + story("header", tag(1, 'H', "DEF")) + story("footer", tag(1, 'F', "DEF")) + body(1, 2)
                    + sectionStart(2) + body(2, 2) + sectionStart(3, QStringLiteral("\\titlepg"))
                    + story("headerf", tag(3, 'H', "FST")) + story("header", tag(3, 'H', "DEF"))
                    + story("footer", tag(3, 'F', "DEF")) + body(3, 2));
            } },
        // Forty sections of one page each; every third has stories of its own, the others take
        // the previous section's.
        { QStringLiteral("FortySections"),
            [] {
                QString sections;
                for (int section = 1; section <= 40; ++section) {
                    sections += sectionStart(section);
                    // Picks sections 1, 4, 7 up to 40: fourteen sections with stories of their
                    // own.
                    if (section % 3 == 1)
                        sections
                            += story("header", tag(section, 'H', "DEF")) + story("footer", tag(section, 'F', "DEF"));
                    sections += body(section, 1);
                }
                return document(sections);
            } },
        { QStringLiteral("Objects"),
            [] {
                // The template is filled twice with two tags, so header and footer each carry a
                // TBL cell and a TB2 cell.
                const QString table
                    = QStringLiteral("\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl %1\\cell %2\\cell\\row\\pard");
                return document(sectionStart(1, QStringLiteral("\\titlepg"))
                    + story("headerf", tag(1, 'H', "FST"), QStringLiteral(" ") + picture())
                    + story("header", tag(1, 'H', "DEF"),
                        table.arg(tag(1, 'H', "TBL"), tag(1, 'H', "TB2")) + picture()
                            + textBox(tag(1, 'H', "BOX"),
                                QStringLiteral("\\shpleft6000\\shptop0\\shpright9000\\shpbottom500"
                                               "\\shpbxcolumn\\shpbypara")))
                    + story("footer", tag(1, 'F', "DEF"), table.arg(tag(1, 'F', "TBL"), tag(1, 'F', "TB2")))
                    + story("footerf", tag(1, 'F', "FST"), kPageField) + body(1, 3));
            } },
        // A text box behind the text in the middle of the page, anchored in the header.
        { QStringLiteral("Watermark"),
            [] {
                return document(sectionStart(1)
                    + story("header", tag(1, 'H', "DEF"),
                        textBox(tag(1, 'H', "WMK"),
                            QStringLiteral("\\shpleft2000\\shptop6000\\shpright8000\\shpbottom7000"
                                           "\\shpbxpage\\shpbypage\\shpfblwtxt1")))
                    + story("footer", tag(1, 'F', "DEF")) + body(1, 3));
            } },
        // Changes are being tracked, and the body holds a tracked insertion.
        { QStringLiteral("TrackedChanges"),
            [] {
                // \revtrack in the settings turns tracking on, and \revauth1 points at the second
                // revtbl entry, "Tester"; the inserted Q01BINS paragraph follows the last body
                // page.
                return document(sectionStart(1, QStringLiteral("\\titlepg")) + story("headerf", tag(1, 'H', "FST"))
                        + story("footerf", tag(1, 'F', "FST")) + story("header", tag(1, 'H', "DEF"))
                        + story("footer", tag(1, 'F', "DEF"), kPageField) + body(1, 2)
                        + QStringLiteral("\\pard\\plain {\\revised\\revauth1 Q01BINS}\\par\n"),
                    QStringLiteral("{\\*\\revtbl {Unknown;}{Tester;}}\\revtrack\n"));
            } },
    };
    return all;
}

} // namespace

namespace StructureFixture {

const QStringList& names()
{
    // Built once from the map's keys, so the list keeps the map's sorted order.
    static const QStringList list = [] {
        QStringList names;
        for (const auto& [name, make] : structures())
            names << name;
        return names;
    }();
    return list;
}

QString rtf(const QString& name)
{
    // std::map::at throws std::out_of_range for a name not in the table.
    return structures().at(name)();
}

QStringList tagsOn(const QString& page)
{
    // Matches exactly seven characters: Q, two digits, a kind letter, then three capitals or
    // digits.
    static const QRegularExpression pattern(QStringLiteral("Q\\d\\d[HFB][A-Z0-9]{3}"));
    QStringList tags;
    for (auto match = pattern.globalMatch(page); match.hasNext();)
        tags << match.next().captured();
    // Sorting makes two lists comparable wherever on the page each tag was drawn; duplicates stay,
    // so a story shown twice counts twice.
    tags.sort();
    return tags;
}

QStringList expectedTags(const QStringList& before, bool headers, bool footers, bool firstPageOnly, int page)
{
    // With firstPageOnly, pages after the first keep all they had; otherwise, with headers true
    // and footers false, {Q01B001, Q01FDEF, Q01HDEF} becomes {Q01B001, Q01FDEF}.
    if (firstPageOnly && page > 0)
        return before;
    QStringList kept;
    for (const QString& tag : before) {
        // Index 3 is the kind letter, after "Q" and the two section digits.
        const QChar kind = tag.at(3);
        if ((kind == QLatin1Char('H') && headers) || (kind == QLatin1Char('F') && footers))
            continue;
        kept << tag;
    }
    return kept;
}

} // namespace StructureFixture
