// A Word 2003 XML document is refused by name and left as it was: LibreOffice, which reads it,
// would write it back without its tables and fields.
#include "CliProcess.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

namespace {

// Two sections. The first ends in a paragraph whose section properties hold a header with a
// table in it (a table inside a paragraph, as Word writes a section break); the second's footer
// holds a table with PAGE and NUMPAGES fields, and the body a nested table and a DATE field.
const char kWordXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<?mso-application progid="Word.Document"?>
<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml">
<w:body>
<w:p><w:r><w:t>Minutes of the meeting</w:t></w:r></w:p>
<w:tbl><w:tblPr><w:tblW w:w="6000" w:type="dxa"/></w:tblPr><w:tblGrid><w:gridCol w:w="3000"/><w:gridCol w:w="3000"/></w:tblGrid>
<w:tr><w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>Present</w:t></w:r></w:p>
<w:tbl><w:tblGrid><w:gridCol w:w="1500"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>Nested</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc>
<w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>Absent</w:t></w:r></w:p></w:tc></w:tr></w:tbl>
<w:p><w:pPr><w:sectPr>
<w:hdr w:type="odd"><w:tbl><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>Board minutes</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:hdr>
<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1417" w:right="1417" w:bottom="1134" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>
</w:sectPr></w:pPr><w:r><w:t>Written on </w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1/2/2003</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>
<w:p><w:r><w:t>Second section</w:t></w:r></w:p>
<w:sectPr>
<w:ftr w:type="odd"><w:tbl><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>Page </w:t></w:r><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple><w:r><w:t> of </w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> NUMPAGES </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:ftr>
<w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1417" w:right="1417" w:bottom="1134" w:left="1417" w:header="708" w:footer="708" w:gutter="0"/>
</w:sectPr>
</w:body>
</w:wordDocument>
)";
TEST(CliWordXml, IsRefusedByNameAndLeftAsItWas)
{
#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    tree.makeFolder(QStringLiteral("in"));
    tree.makeFolder(QStringLiteral("out"));
    // Named as Word 2003 XML often is, and as plain XML: the content decides, not the name.
    const QStringList documents { tree.path(QStringLiteral("in/minutes.doc")), tree.path(QStringLiteral("in/m.xml")) };
    for (const QString& document : documents) {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kWordXml), qint64(sizeof kWordXml - 1));
    }
    const auto before = tree.snapshot();
    const QString why = QStringLiteral("LibreOffice cannot write Word 2003 XML without losing tables and fields");

    const QStringList runs[] = {
        { "--headers", "--footers", "--force", "--jobs", "1", "--out", "out" },
        { "--footers", "--first-page-only", "--force", "--jobs", "1", "--in-place" },
        { "--headers", "--footers", "--force", "--in-place", "--dry-run" },
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const CliResult result = RunCli(arguments + documents, tree.root());
        EXPECT_EQ(result.status, 1) << qPrintable(result.out) << qPrintable(result.err);
        for (const QString& document : documents)
            EXPECT_TRUE(result.out.contains(QStringLiteral("\"%1\" cannot be saved: %2.").arg(document, why)))
                << qPrintable(result.out);
        EXPECT_TRUE(result.out.contains(arguments.contains(QStringLiteral("--dry-run"))
                ? QStringLiteral("0 would be done, 2 would fail")
                : QStringLiteral("0 done, 2 failed")))
            << qPrintable(result.out);
        EXPECT_EQ(tree.snapshot(), before);
    }
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

} // namespace
