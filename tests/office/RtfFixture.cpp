/*
 * Builds the text of a small three-page RTF document and writes it to disk, with static word lists
 * naming the marker words the parts can carry. text() joins the page setup, an optional first-page
 * header and footer, the main header (optionally with a table and a text box), the main footer and
 * three body paragraphs split by \page. write() stores text() as Latin-1.
 */
#include "RtfFixture.h"

#include <QFile>
#include <QStringList>

const QStringList& RtfFixture::headerWords()
{
    // The lists always hold every word, including HEADFIRST, HEADTABLE and HEADBOX, which text()
    // writes only when firstPageDiffers or frames is set, so callers must filter by the flags they
    // chose.
    static const QStringList words { "HEADMAIN", "HEADFIRST", "HEADTABLE", "HEADBOX" };
    return words;
}

const QStringList& RtfFixture::footerWords()
{
    static const QStringList words { "FOOTMAIN", "FOOTFIRST" };
    return words;
}

const QStringList& RtfFixture::bodyWords()
{
    static const QStringList words { "BODYONE", "BODYTWO", "BODYTHREE" };
    return words;
}

QString RtfFixture::text() const
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Sans;}}\n"
                                 "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1700\\margb1700"
                                 "\\headery567\\footery567\n");
    // \titlepg gives page 1 its own header and footer, so the headerf and footerf groups are used
    // only together with it.
    if (firstPageDiffers)
        rtf += QStringLiteral("\\titlepg\n{\\headerf \\pard HEADFIRST\\par}\n{\\footerf \\pard FOOTFIRST\\par}\n");
    rtf += QStringLiteral("{\\header \\pard HEADMAIN\\par");
    if (frames)
        rtf += QStringLiteral("\\trowd\\cellx4000\\pard\\intbl HEADTABLE\\cell\\row\\pard"
                              "{\\shp{\\*\\shpinst\\shpleft6000\\shptop0\\shpright9000\\shpbottom500\\shpfhdr1"
                              "\\shpbxcolumn\\shpbypara\\shpwr3{\\sp{\\sn shapeType}{\\sv 202}}"
                              "{\\shptxt \\pard HEADBOX\\par}}}\\par");
    rtf += QStringLiteral("}\n{\\footer \\pard FOOTMAIN\\par}\n"
                          "\\pard BODYONE\\par\\page BODYTWO\\par\\page BODYTHREE\\par}\n");
    return rtf;
}

bool RtfFixture::write(const QString& path) const
{
    QFile file(path);
    // The text is plain ASCII, so the Latin-1 conversion loses nothing; QFile::write returns -1 on
    // error, so any count of zero or more counts as success.
    return file.open(QIODevice::WriteOnly) && file.write(text().toLatin1()) >= 0;
}
