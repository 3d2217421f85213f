/*
 * Collects package options, sections and header/footer stories through chained calls, then write()
 * renders every part in one pass and hands the list to ZipFile::write. story() and alias()
 * allocate main-part relationship ids into m_mainRels, image() and bodyImage() record media names,
 * and write() turns those records into content-type overrides, relationship parts and one PNG
 * entry per distinct media name. Document, settings, styles and story XML are composed with the w:
 * and r: prefixes and transitional namespace URIs, and wrap() rewrites them afterwards for
 * prefixes() and strict(). Stories, aliases and images must be added before write(), and image()
 * needs an id that story(), text() or alias() returned.
 */
#include "DocxBuilder.h"

#include "ZipFile.h"

#include <set>
#include <stdexcept>

namespace {

// Transitional (T) and Strict (S) namespace URIs for the w: and r: vocabularies; wrap() swaps each
// T for its S when strict() was called.
const char* const wT = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const wS = "http://purl.oclc.org/ooxml/wordprocessingml/main";
const char* const rT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const rS = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// Replaces every occurrence of `from` and resumes the search after the inserted text, so a `to`
// that contains `from` is not rescanned; for example, replacing "<w:" with "<x:" in "<w:p><w:r>"
// gives "<x:p><x:r>".
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// XML declaration that starts every XML part written here.
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

} // namespace

DocxBuilder::DocxBuilder() = default;

// Makes write() use Strict relationship types and wrap() use Strict namespace URIs; the content
// types written stay the same.
DocxBuilder& DocxBuilder::strict()
{
    m_strict = true;
    return *this;
}

// Prefixes that wrap() substitutes for w: and r: in every wrapped part; the values "w" and "r"
// leave the XML as composed.
DocxBuilder& DocxBuilder::prefixes(const std::string& w, const std::string& r)
{
    m_w = w;
    m_r = r;
    return *this;
}

// Switches the main content type to the macro-enabled one and adds vbaProject.bin with its
// relationship and a Default content type for .bin.
DocxBuilder& DocxBuilder::macroEnabled()
{
    m_macros = true;
    return *this;
}

// Adds an empty origin part, its relationship to sig1.xml, and package relationship rId3 to the
// origin; sig1.xml holds only an empty Signature element.
DocxBuilder& DocxBuilder::signedPackage()
{
    m_signed = true;
    return *this;
}

// Puts w:evenAndOddHeaders into settings.xml, ahead of any XML appended by settings().
DocxBuilder& DocxBuilder::evenAndOdd()
{
    m_evenAndOdd = true;
    return *this;
}

// Raw XML placed inside w:settings; repeated calls concatenate in call order.
DocxBuilder& DocxBuilder::settings(const std::string& xml)
{
    m_settings += xml;
    return *this;
}

// Sections are kept in call order, and documentXml() makes the last one the body's final sectPr.
DocxBuilder& DocxBuilder::section(const Section& section)
{
    m_sections.push_back(section);
    return *this;
}

// Parts are numbered per kind, and ids are 100 plus the current number of main relationships,
// which keeps them clear of the fixed rId1 to rId3 and unique because the map only grows. Example
// on a fresh builder: story('H'), story('F'), story('H') yield rId100 for header1.xml, rId101 for
// footer1.xml and rId102 for header2.xml. Any kind other than 'H' is treated as a footer.
std::string DocxBuilder::story(char kind, const std::string& blocks)
{
    const std::string stem = kind == 'H' ? "header" : "footer";
    const int n = ++m_counters[stem];
    const std::string id = "rId" + std::to_string(100 + static_cast<int>(m_mainRels.size()));
    const std::string target = stem + std::to_string(n) + ".xml";
    m_stories.push_back({ kind, "word/" + target, blocks, {} });
    m_mainRels[id] = target;
    return id;
}

// The text is inserted without escaping, so markup characters in `text` become XML.
std::string DocxBuilder::text(char kind, const std::string& text)
{
    const std::string style = kind == 'H' ? "Header" : "Footer";
    return story(kind,
        "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" + text
            + "</w:t></w:r></w:p>");
}

// Throws std::out_of_range for an unknown id; the new id is allocated the way story() does it, so
// it never clashes with a later story's id. write() types the copy by its target name, so it gets
// the same header or footer type as the original.
std::string DocxBuilder::alias(const std::string& id)
{
    const std::string copy = "rId" + std::to_string(100 + static_cast<int>(m_mainRels.size()));
    m_mainRels[copy] = m_mainRels.at(id);
    return copy;
}

// Finds the story by the part the id leads to, so an alias id reaches the same story. Image ids
// count per story (rIdImg1, rIdImg2, ...), and the target is relative to word/, so the file lands
// under word/media/.
std::string DocxBuilder::image(const std::string& id, const std::string& name)
{
    const std::string part = "word/" + m_mainRels.at(id);
    for (Story& story : m_stories) {
        if (story.part != part)
            continue;
        const std::string relId = "rIdImg" + std::to_string(story.rels.size() + 1);
        story.rels.emplace_back(relId, "media/" + name);
        return relId;
    }
    // Reached when the id's target belongs to no story.
    throw std::logic_error("no story " + id);
}

// Each call adds a body paragraph with a VML picture and a main relationship rIdBody<name>; the
// media file itself is written once per distinct name.
DocxBuilder& DocxBuilder::bodyImage(const std::string& name)
{
    m_bodyImages.push_back(name);
    return *this;
}

// Package part name for a main-relationship id, such as word/header1.xml for rId100; throws
// std::out_of_range when the id is unknown.
std::string DocxBuilder::partOf(const std::string& id) const
{
    return "word/" + m_mainRels.at(id);
}

DocxBuilder::Section DocxBuilder::sectionWith(std::vector<Ref> refs, bool titlePg)
{
    Section section;
    section.refs = std::move(refs);
    section.titlePg = titlePg;
    return section;
}

// Plain body paragraph; like text(), `text` goes in without escaping.
std::string DocxBuilder::paragraph(const std::string& text)
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// Fixed PNG bytes built once on first use and shared by every media entry.
const std::string& DocxBuilder::png()
{
    static const std::string bytes = [] {
        const unsigned char data[] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
            0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15,
            0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F,
            0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
            0x42, 0x60, 0x82 };
        return std::string(reinterpret_cast<const char*>(data), sizeof data);
    }();
    return bytes;
}

// Rewrites prefixes by text pattern: "<w:" and "</w:" for element names, " w:" for attributes
// preceded by a space, and the xmlns declarations. Each pattern needs the colon right after the
// prefix, so w14:, wp:, wps: and xml:space are left alone. Strict URIs replace the transitional
// ones after the prefix pass.
std::string DocxBuilder::wrap(const std::string& xml) const
{
    std::string out = xml;
    if (m_w != "w") {
        out = replaceAll(out, "<w:", "<" + m_w + ":");
        out = replaceAll(out, "</w:", "</" + m_w + ":");
        out = replaceAll(out, " w:", " " + m_w + ":");
        out = replaceAll(out, "xmlns:w=", "xmlns:" + m_w + "=");
    }
    if (m_r != "r") {
        out = replaceAll(out, " r:", " " + m_r + ":");
        out = replaceAll(out, "xmlns:r=", "xmlns:" + m_r + "=");
    }
    if (m_strict) {
        out = replaceAll(out, wT, wS);
        out = replaceAll(out, rT, rS);
    }
    return out;
}

// Namespace declarations put on every root element; w and r carry the transitional URIs that
// wrap() may swap.
static std::string namespaces()
{
    return std::string(" xmlns:w=\"") + wT + "\" xmlns:r=\"" + rT
        + "\" xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
          " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
          " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
          " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
          " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
          " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
          " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\"";
}

// Children come in a fixed order: header and footer references as given, then `extra`, then the
// fixed page size and margins, titlePg when set, and docGrid last.
std::string DocxBuilder::sectPr(const Section& section) const
{
    std::string xml = "<w:sectPr w:rsidR=\"00A1\">";
    for (const Ref& ref : section.refs)
        xml += std::string("<w:") + (ref.kind == 'H' ? "headerReference" : "footerReference") + " w:type=\"" + ref.type
            + "\" r:id=\"" + ref.id + "\"/>";
    xml += section.extra;
    xml += "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
           "w:left=\"1440\""
           " w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>";
    if (section.titlePg)
        xml += "<w:titlePg/>";
    xml += "<w:docGrid w:linePitch=\"360\"/></w:sectPr>";
    return xml;
}

// Body images come first, one paragraph each. Each section gets `pages` paragraphs labelled "Body
// s<section> p<page>", each except the last ending in a page break. A section other than the last
// closes with a paragraph holding its sectPr, optionally inside an sdt or customXml wrapper.
// Example: sections with 2 and 1 pages give "Body s1 p1" plus a break, "Body s1 p2", the break
// paragraph, "Body s2 p1", then the final sectPr.
std::string DocxBuilder::documentXml() const
{
    std::string body;
    for (const std::string& name : m_bodyImages)
        body += "<w:p><w:r><w:pict><v:shape style=\"width:10pt;height:10pt\"><v:imagedata r:id=\"rIdBody" + name
            + "\"/></v:shape></w:pict></w:r></w:p>";
    // With no section() call the document still has one default section, with no references and
    // one page.
    const std::vector<Section> sections = m_sections.empty() ? std::vector<Section>(1) : m_sections;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        for (int p = 0; p < section.pages; ++p) {
            const std::string text = "Body s" + std::to_string(s + 1) + " p" + std::to_string(p + 1);
            if (p + 1 < section.pages)
                body += "<w:p><w:r><w:t>" + text + "</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p>";
            else
                body += paragraph(text);
        }
        // The last section's sectPr is a direct child of the body, so it needs no paragraph or
        // wrapper.
        if (s + 1 == sections.size()) {
            body += sectPr(section);
            break;
        }
        const std::string breakParagraph = "<w:p><w:pPr>" + sectPr(section) + "</w:pPr></w:p>";
        // Any wrapper value other than "sdt" or "customXml" leaves the break paragraph bare.
        if (section.wrapper == "sdt")
            body += "<w:sdt><w:sdtPr><w:alias w:val=\"Wrapped\"/></w:sdtPr><w:sdtContent>" + breakParagraph
                + "</w:sdtContent></w:sdt>";
        else if (section.wrapper == "customXml")
            body += "<w:customXml w:uri=\"urn:test\" w:element=\"part\">" + breakParagraph + "</w:customXml>";
        else
            body += breakParagraph;
    }
    return decl + ("<w:document") + namespaces() + "><w:body>" + body + "</w:body></w:document>";
}

// Builds the content types, package relationships and main relationships from the recorded state.
// It then lists the fixed parts, each story with its relationship part, the media, and the macro
// and signature parts in that order. Only document, settings, styles and story XML pass through
// wrap(), so prefixes and Strict URIs never touch the package-level parts.
void DocxBuilder::write(const std::string& path) const
{
    const std::string relNs = "http://schemas.openxmlformats.org/package/2006/relationships";
    // The relationship type base follows strict(); the core-properties and signature relationship
    // types stay transitional either way.
    const std::string relBase = m_strict ? "http://purl.oclc.org/ooxml/officeDocument/relationships/"
                                         : "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string main = m_macros
        ? "application/vnd.ms-word.document.macroEnabled.main+xml"
        : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

    std::string types = decl
        + ("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>");
    if (m_macros)
        types += "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>";
    if (m_signed)
        types += "<Default Extension=\"sigs\" "
                 "ContentType=\"application/vnd.openxmlformats-package.digital-signature-origin\"/>"
                 "<Override PartName=\"/_xmlsignatures/sig1.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-package.digital-signature-xmlsignature+xml\"/>";
    types += "<Override PartName=\"/word/document.xml\" ContentType=\"" + main
        + "\"/>"
          "<Override PartName=\"/word/settings.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
          "<Override PartName=\"/word/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
          "<Override PartName=\"/docProps/core.xml\" "
          "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
    // Each story gets an Override, so header and footer parts are typed by kind instead of falling
    // under the xml Default.
    for (const Story& story : m_stories)
        types += "<Override PartName=\"/" + story.part
            + "\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
            + (story.kind == 'H' ? "header" : "footer") + "+xml\"/>";
    types += "</Types>";

    std::string packageRels = decl + "<Relationships xmlns=\"" + relNs + "\">" + "<Relationship Id=\"rId1\" Type=\""
        + relBase + "officeDocument\" Target=\"word/document.xml\"/>"
        + "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
          "Target=\"docProps/core.xml\"/>";
    if (m_signed)
        packageRels += "<Relationship Id=\"rId3\" "
                       "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/digital-signature/origin\" "
                       "Target=\"_xmlsignatures/origin.sigs\"/>";
    packageRels += "</Relationships>";

    std::string mainRels = decl + "<Relationships xmlns=\"" + relNs + "\">" + "<Relationship Id=\"rId1\" Type=\""
        + relBase + "settings\" Target=\"settings.xml\"/>" + "<Relationship Id=\"rId2\" Type=\"" + relBase
        + "styles\" Target=\"styles.xml\"/>";
    if (m_macros)
        mainRels
            += "<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
               "Target=\"vbaProject.bin\"/>";
    // Story and alias relationships, in string order of their ids; a target starting with "footer"
    // gets the footer type and every other target gets the header type.
    for (const auto& [id, target] : m_mainRels) {
        const bool footer = target.rfind("footer", 0) == 0;
        mainRels += "<Relationship Id=\"" + id + "\" Type=\"" + relBase + (footer ? "footer" : "header")
            + "\" Target=\"" + target + "\"/>";
    }
    // These match the rIdBody<name> ids that documentXml() puts in the body.
    for (const std::string& name : m_bodyImages)
        mainRels
            += "<Relationship Id=\"rIdBody" + name + "\" Type=\"" + relBase + "image\" Target=\"media/" + name + "\"/>";
    mainRels += "</Relationships>";

    std::vector<ZipFile::Entry> entries {
        { "[Content_Types].xml", types },
        { "_rels/.rels", packageRels },
        { "word/document.xml", wrap(documentXml()) },
        { "word/_rels/document.xml.rels", mainRels },
        { "word/settings.xml",
            wrap(decl + ("<w:settings") + namespaces() + ">" + (m_evenAndOdd ? "<w:evenAndOddHeaders/>" : "")
                + m_settings + "</w:settings>") },
        { "word/styles.xml",
            wrap(decl + ("<w:styles") + namespaces()
                + "><w:style w:type=\"paragraph\" w:styleId=\"Header\">"
                  "<w:name w:val=\"header\"/></w:style></w:styles>") },
        { "docProps/core.xml",
            decl
                + ("<cp:coreProperties "
                   "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
                   " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Test</dc:title></cp:coreProperties>") },
    };
    // Media names from the body and from every story, deduplicated and sorted by the set.
    std::set<std::string> media(m_bodyImages.begin(), m_bodyImages.end());
    for (const Story& story : m_stories) {
        const std::string root = story.kind == 'H' ? "w:hdr" : "w:ftr";
        // The root is w:hdr or w:ftr by kind, with the story's blocks inside.
        entries.push_back(
            { story.part, wrap(decl + "<" + root + namespaces() + ">" + story.blocks + "</" + root + ">") });
        // Stories without images get no relationship part.
        if (story.rels.empty())
            continue;
        std::string rels = decl + "<Relationships xmlns=\"" + relNs + "\">";
        for (const auto& [id, target] : story.rels) {
            rels += "<Relationship Id=\"" + id + "\" Type=\"" + relBase + "image\" Target=\"" + target + "\"/>";
            // Drops the "media/" prefix to get the bare file name.
            media.insert(target.substr(6));
        }
        rels += "</Relationships>";
        // Drops "word/", so word/header1.xml gets word/_rels/header1.xml.rels.
        const std::string file = story.part.substr(5);
        entries.push_back({ "word/_rels/" + file + ".rels", rels });
    }
    for (const std::string& name : media)
        entries.push_back({ "word/media/" + name, png(), true });
    if (m_macros)
        entries.push_back(
            { "word/vbaProject.bin", std::string("\xD0\xCF\x11\xE0 fake VBA project bytes") + std::string(4000, 'v') });
    // The signature parts are an empty origin, the origin's relationship to sig1.xml, and sig1.xml
    // itself.
    if (m_signed) {
        entries.push_back({ "_xmlsignatures/origin.sigs", "" });
        entries.push_back({ "_xmlsignatures/_rels/origin.sigs.rels",
            decl + "<Relationships xmlns=\"" + relNs
                + "\"><Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/digital-signature/signature\" "
                  "Target=\"sig1.xml\"/></Relationships>" });
        entries.push_back(
            { "_xmlsignatures/sig1.xml", decl + ("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>") });
    }
    ZipFile::write(path, entries);
}
