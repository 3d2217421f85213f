/*
 * Builds the RTF samples as strings from shared pieces. preamble() gives the document header and
 * properties, sectionProperties() starts a section, headerGroup() wraps one header or footer
 * story, and paragraph() and pages() write tagged body pages. Each sample joins these in the order
 * a word processor writes them, then closes with the document's final brace. withoutSectd() is
 * written out whole instead, and binaryData() adds \bin payloads and bytes after the end.
 */
#include "RtfSamples.h"

namespace RtfSamples {

namespace {

// A 2 x 2 PNG as Word writes pictures in a header: the shape form and the metafile fallback.
const std::string kPicture = "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
                             "\\picscalex100\\picscaley100\\picw53\\pich53\\picwgoal30\\pichgoal30\\pngblip\\bliptag1\n"
                             "89504e470d0a1a0a0000000d4948445200000002000000020806000000f278d4fa0000001649444154\n"
                             "08d763f8cfc0f09f81e13f03c37f0600ee2d0ffd0d51b0ea0000000049454e44ae426082}}"
                             "{\\nonshppict{\\pict\\picscalex100\\picscaley100\\picw53\\pich53\\picwgoal30\\pichgoal30"
                             "\\wmetafile8\\bliptag1\n0100090000033e00000000001f0000000000050000000b0200000000}}";

// word is the destination's name without its backslash, so "headerf" gives {\headerf ...}. extra
// goes after the text group and before the final paragraph mark, which is how pictures and fields
// join a story.
std::string headerGroup(const std::string& word, const std::string& text, const std::string& extra = {})
{
    return "{\\" + word
        + " \\ltrpar \\pard\\plain \\ltrpar\\s15\\ql \\li0\\ri0\\widctlpar\\tqc\\tx4536\\tqr\\tx9072\\wrapdefault"
          "\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0 \\fs24\\lang1033\\langfe1033 {\\insrsid1 "
        + text + "}" + extra + "{\\insrsid1 \n\\par }}";
}

// The field results are stored as 1 and 3, so the page-of-pages line has text even before any
// field is updated.
const std::string kPageOfPages = "{\\insrsid1 Page }{\\field{\\*\\fldinst {\\insrsid1  PAGE }}{\\fldrslt "
                                 "{\\lang1024\\noproof\\insrsid1 1}}}{\\insrsid1  of }{\\field{\\*\\fldinst "
                                 "{\\insrsid1  NUMPAGES }}{\\fldrslt {\\lang1024\\noproof\\insrsid1 3}}}";

// own goes between the fixed section words and \sftnbj. The trailing space ends the last control
// word, so following text is not read as part of it.
std::string sectionProperties(const std::string& own = {})
{
    return "\\sectd \\ltrsect\\linex0\\headery708\\footery708\\colsx708\\endnhere\\sectlinegrid360\\sectdefaultcl" + own
        + "\\sftnbj ";
}

// Writes count paragraphs tagged with tag plus the page number, with \page between them but not
// after the last: pages("Q01B00", 2) gives Q01B001, a page break, then Q01B002.
std::string pages(const std::string& tag, int count)
{
    std::string text;
    for (int page = 1; page <= count; ++page)
        text += paragraph(tag + std::to_string(page)) + (page < count ? "\\page " : "");
    return text;
}

} // namespace

std::string preamble(const std::string& properties)
{
    return "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0\\stshfhich0"
           "\\stshfbi0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2"
           "{\\*\\panose 02020603050405020304}Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}\n"
           "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n"
           "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0"
           "\\itap0 \\fs24\\lang1033\\langfe1033 \\snext0 Normal;}{\\s15\\ql \\li0\\ri0\\widctlpar\\tqc\\tx4536"
           "\\tqr\\tx9072\\wrapdefault \\fs24 \\sbasedon0 \\snext15 header;}}\n"
           "{\\*\\rsidtbl \\rsid1}{\\*\\generator Microsoft Word 11.0.0000;}{\\info{\\title Report}{\\author Jane Roe}"
           "{\\creatim\\yr2004\\mo3\\dy1\\hr10\\min5}{\\version1}{\\nofpages3}}\n"
           "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1134\\gutter0\\ltrsect \n"
           "\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\noxlattoyen\\expshrtn\\noultrlspc\\dntblnsbdb\\nospaceforul"
           "\\formshade\\horzdoc\\dgmargin\\dghspace180\\dgvspace180\\dghorigin1417\\dgvorigin1417\\dghshow1"
           "\\dgvshow1\\jexpand\\viewkind1\\viewscale100\\pgbrdrhead\\pgbrdrfoot\\splytwnine\\ftnlytwnine\\htmautsp"
           "\\nolnhtadjtbl\\useltbaln\\alntblind\\lytcalctblwd\\lyttblrtgr\\lnbrkrule\\nobrkwrptbl\\snaptogridincell"
           "\\allowfieldendsel\\wrppunct\\asianbrkrule\\rsidroot1 "
        + properties + "\n";
}

// The text sits in one group and the closing \par in another.
std::string paragraph(const std::string& text)
{
    return "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright"
           "\\rin0\\lin0\\itap0 \\fs24\\lang1033\\langfe1033 {\\insrsid1 "
        + text + "}{\\insrsid1 \n\\par }";
}

std::string singleSection()
{
    return preamble() + sectionProperties()
        + headerGroup("header", "Q01HDEF Quarterly \\u8364\\'80 caf\\'e9 ", kPicture)
        + headerGroup("footer", "Q01FDEF ", kPageOfPages) + "\n" + pages("Q01B00", 2) + "}";
}

std::string titlePage()
{
    return preamble() + sectionProperties("\\titlepg") + headerGroup("header", "Q01HDEF")
        + headerGroup("footer", "Q01FDEF") + headerGroup("headerf", "Q01HFST")
        + headerGroup("footerf", "Q01FFST ", kPageOfPages) + "\n" + pages("Q01B00", 3) + "}";
}

std::string facingPages()
{
    return preamble("\\facingp") + sectionProperties("\\titlepg") + headerGroup("headerl", "Q01HEVN")
        + headerGroup("headerr", "Q01HODD") + headerGroup("footerl", "Q01FEVN ", kPageOfPages)
        + headerGroup("footerr", "Q01FODD ", kPageOfPages) + headerGroup("headerf", "Q01HFST")
        + headerGroup("footerf", "Q01FFST") + "\n" + pages("Q01B00", 4) + "}";
}

std::string linkedSections()
{
    // The section break is wrapped in a group. The second section repeats \sectd with no stories
    // of its own, and the third has \titlepg with header and headerf but no footer.
    const std::string brk = "{\\insrsid1 \\sect }";
    return preamble() + sectionProperties() + headerGroup("header", "Q01HDEF") + headerGroup("footer", "Q01FDEF") + "\n"
        + pages("Q01B00", 2) + brk + sectionProperties() + "\n" + pages("Q02B00", 2) + brk
        + sectionProperties("\\titlepg") + headerGroup("header", "Q03HDEF") + headerGroup("headerf", "Q03HFST") + "\n"
        + pages("Q03B00", 2) + "}";
}

std::string blankLaterTitlePage()
{
    // Here the break is a bare \sect, and the second section's \sectd with \titlepg defines no
    // stories at all.
    return preamble() + sectionProperties() + headerGroup("header", "Q01HDEF") + headerGroup("footer", "Q01FDEF") + "\n"
        + pages("Q01B00", 2) + "\\sect " + sectionProperties("\\titlepg") + "\n" + pages("Q02B00", 2) + "}";
}

std::string hiddenFirstPageHeader()
{
    // \headerf is written before \header in a section without \titlepg.
    return preamble() + sectionProperties() + headerGroup("headerf", "Q01HHID") + headerGroup("header", "Q01HDEF")
        + headerGroup("footer", "Q01FDEF") + "\n" + pages("Q01B00", 2) + "}";
}

std::string withoutSectd()
{
    // No \sectd and no stylesheet; the header and footer distances are given among the page-size
    // words.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\n"
           "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1700\\margb1700\\headery567\\footery567\n"
           "{\\header \\pard Q01HDEF\\par}\n{\\footer \\pard Q01FDEF\\par}\n"
           "\\pard Q01B001\\par\\page Q01B002\\par}\n";
}

std::string binaryData()
{
    // The explicit length 25 keeps the NUL byte, which a plain C string would cut off, and matches
    // \bin25 exactly. The bytes hold a closing brace, \sect, \titlepg and a header opening, so
    // they stay data only for a reader that honours \bin.
    const std::string data("}{\\sect\\titlepg{\\header\0\xff", 25);
    // After the closing brace come \r\n and one NUL byte, again built with an explicit length so
    // the NUL is kept.
    return preamble() + sectionProperties()
        + headerGroup(
            "header", "Q01HDEF \\{braced\\} \\\\ ", "{\\pict\\wmetafile8\\picw10\\pich10\\bin25 " + data + "}")
        + headerGroup("footer", "Q01FDEF") + "\n" + paragraph("Q01B001 {\\*\\blob\\bin25 " + data + "}") + "}\r\n"
        + std::string("\0", 1);
}

} // namespace RtfSamples
