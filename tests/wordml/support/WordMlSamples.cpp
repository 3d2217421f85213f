/*
 * Builds small Word 2003 XML documents as strings from shared pieces. These are a head of
 * processing instructions, a root element with a chosen prefix, one-run paragraphs, a fixed page
 * setup and grid, and a one-cell table wrapper. Each public function joins them with literal
 * section properties, so every header and footer and where it sits can be read in the returned
 * text.
 */
#include "WordMlSamples.h"

namespace WordMlSamples {

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<?mso-application progid=\"Word.Document\"?>\n";

// The prefix names the WordprocessingML namespace, so a sample can use one other than "w"; wx is
// always declared under its own prefix.
std::string root(const std::string& prefix)
{
    return "<" + prefix + ":wordDocument xmlns:" + prefix
        + "=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
          "xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\" xml:space=\"preserve\">\n";
}

// text is inserted as it is, so it must not contain markup characters.
std::string p(const std::string& text)
{
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

const std::string kPage = "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1417\" "
                          "w:bottom=\"1134\" w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
const std::string kGrid = "<w:cols w:space=\"708\"/><w:docGrid w:line-pitch=\"360\"/>";

// Wraps inside in one row with one cell; every caller passes content ending in a paragraph.
std::string table(const std::string& inside)
{
    return "<w:tbl><w:tblPr><w:tblW w:w=\"6000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol "
           "w:w=\"6000\"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w=\"6000\" w:type=\"dxa\"/></w:tcPr>"
        + inside + "</w:tc></w:tr></w:tbl>";
}

// PAGE is a simple field and NUMPAGES a complex one (begin, instruction, separate, result, end),
// so both field forms appear in one story.
const std::string kPageOfPages = "<w:p><w:pPr><w:pStyle w:val=\"Footer\"/></w:pPr><w:r><w:t>Page </w:t></w:r>"
                                 "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"
                                 "<w:r><w:t> of </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                                 "<w:r><w:instrText> NUMPAGES </w:instrText></w:r>"
                                 "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>2</w:t></w:r>"
                                 "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";

} // namespace

std::string facingTitle()
{
    // Section 1's properties sit in the pPr of a paragraph that goes on to hold a DATE field. The
    // odd header and footer each begin with a table, and the <w:p/> after the header's table ends
    // that story with a paragraph.
    return kHead + root("w")
        + "<w:docPr><w:view w:val=\"print\"/><w:evenAndOddHeaders/></w:docPr>\n<w:body>\n<wx:sect>\n"
        + p("Minutes of the meeting, Gr\xC3\xBC\xC3\x9F"
            "e")
        + table(p("Present") + table(p("Nested")) + "<w:p/>") + "\n<w:p><w:pPr><w:sectPr>\n"
        + "<w:hdr w:type=\"first\">" + p("H1FIRST") + "</w:hdr>\n" + "<w:hdr w:type=\"even\">" + p("H1EVEN")
        + "</w:hdr>\n" + "<w:hdr w:type=\"odd\">" + table(p("H1ODD")) + "<w:p/></w:hdr>\n" + "<w:ftr w:type=\"first\">"
        + p("F1FIRST") + "</w:ftr>\n" + "<w:ftr w:type=\"odd\">" + table(kPageOfPages) + p("F1ODD") + "</w:ftr>\n"
        + kPage + "<w:titlePg/>" + kGrid
        + "</w:sectPr></w:pPr><w:r><w:t>Written on </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
          "<w:r><w:instrText> DATE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
          "<w:r><w:t>1/2/2003</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>\n"
        + "</wx:sect>\n<wx:sect>\n" + p("Second section") + "\n<w:sectPr>\n<w:hdr w:type=\"odd\">" + p("H2ODD")
        + "</w:hdr>\n" + kPage + kGrid + "</w:sectPr>\n</wx:sect>\n</w:body>\n</w:wordDocument>\n";
}

std::string unusedFirst()
{
    // Section 2's sectPr, the body's last, has titlePg but no hdr or ftr, so its first page
    // inherits H1UNUSED, which section 1 never shows.
    return kHead + root("w") + "<w:docPr><w:view w:val=\"print\"/></w:docPr>\n<w:body>\n" + p("One")
        + "\n<w:p><w:pPr><w:sectPr>" + "<w:hdr w:type=\"first\">" + p("H1UNUSED") + "</w:hdr>"
        + "<w:hdr w:type=\"odd\">" + p("H1ODD") + "</w:hdr>" + "<w:ftr w:type=\"odd\">" + p("F1ODD") + "</w:ftr>"
        + kPage + kGrid + "</w:sectPr></w:pPr></w:p>\n" + p("Two") + "\n<w:sectPr>" + kPage + "<w:titlePg/>" + kGrid
        + "</w:sectPr>\n</w:body>\n</w:wordDocument>\n";
}

std::string noProperties()
{
    return kHead + root("w") + "<w:body>\n" + p("Only text") + "\n</w:body>\n</w:wordDocument>\n";
}

std::string selfClosing()
{
    // Every element uses the ns0 prefix, including the self-closing odd footer and the empty last
    // sectPr.
    return kHead + root("ns0") + "<ns0:body>\n<ns0:p><ns0:r><ns0:t>One</ns0:t></ns0:r></ns0:p>\n"
        + "<ns0:p><ns0:pPr><ns0:sectPr><ns0:hdr ns0:type=\"odd\"><ns0:p><ns0:r><ns0:t>H1ODD</ns0:t></ns0:r></ns0:p>"
          "</ns0:hdr><ns0:ftr ns0:type=\"odd\"/><ns0:titlePg ns0:val=\"off\"/></ns0:sectPr></ns0:pPr></ns0:p>\n"
          "<ns0:p><ns0:r><ns0:t>Two</ns0:t></ns0:r></ns0:p>\n<ns0:sectPr/>\n</ns0:body>\n</ns0:wordDocument>\n";
}

std::string sharedPicture()
{
    // The footer repeats shape without binData, naming the picture only by the name the header's
    // binData gives it; the root gains the v and o namespaces the shape uses.
    const std::string shape = "<v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\" style=\"width:9pt;height:9pt\">"
                              "<v:imagedata src=\"wordml://03000001.png\" o:title=\"logo\"/></v:shape>";
    std::string head = root("w");
    head.insert(head.find(" xml:space"),
        " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
    return kHead + head + "<w:body>\n" + p("Body") + "\n<w:sectPr><w:hdr w:type=\"odd\"><w:p><w:r><w:pict>"
        + "<w:binData w:name=\"wordml://03000001.png\">iVBORw0KGgoAAAANSUhEUg==</w:binData>" + shape
        + "</w:pict></w:r><w:r><w:t>H1ODD</w:t></w:r></w:p></w:hdr><w:ftr w:type=\"odd\"><w:p><w:r><w:pict>" + shape
        + "</w:pict></w:r><w:r><w:t>F1ODD</w:t></w:r></w:p></w:ftr>" + kPage
        + "</w:sectPr>\n</w:body>\n</w:wordDocument>\n";
}

std::string protectedDocument(const std::string& edit, bool password)
{
    // The password attribute is written only when password is true; edit goes into w:edit as it
    // is.
    return kHead + root("w") + "<w:docPr><w:documentProtection w:edit=\"" + edit + "\" w:enforcement=\"on\""
        + (password ? " w:unprotectPassword=\"3C1A72B4\"" : "") + "/></w:docPr>\n<w:body>\n" + p("Form")
        + "\n<w:sectPr><w:hdr w:type=\"odd\">" + p("H1ODD") + "</w:hdr>" + kPage
        + "</w:sectPr>\n</w:body>\n</w:wordDocument>\n";
}

} // namespace WordMlSamples
