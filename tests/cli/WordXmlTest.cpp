// Word 2003 XML documents are edited by our own engine, whatever their name: in every mode only
// the asked headers and footers change, the dry run says what the run does, and what is damaged
// fails by name. With LibreOffice alone they are still refused by name and left as they were:
// LibreOffice would write them back without their tables and fields.
#include "CliProcess.h"

#include "AskedBands.h"
#include "RealCorpus.h"
#include "TestFiles.h"
#include "WordMlPages.h"
#include "WordMlSamples.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QJsonObject>

#include <optional>

namespace {

// Writes the bytes exactly as given. ASSERT_* inside a void helper returns only from this helper,
// so a failed open or short write marks the test failed while the caller goes on.
void write(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

// Turns bytesOf's result into a std::string so it compares byte for byte with the samples built as
// std::string.
std::string read(const QString& path)
{
    return bytesOf(path).toStdString();
}

// Each run here handles one document, so its --report file must hold exactly one JSON line. On any
// other count the mismatch is recorded, and an empty object (or the first line) comes back, so
// later field checks fail rather than crash.
QJsonObject record(const QString& report)
{
    const auto records = jsonLines(report);
    EXPECT_EQ(records.size(), 1u) << qPrintable(report);
    return records.empty() ? QJsonObject() : records.front();
}

// The exact note the CLI prints when the document goes to its own engine; the dry run must show
// it.
const QString kOurs = QStringLiteral("note: a Word 2003 XML document, edited by Clerestine's own engine");

TEST(CliWordXml, EachModeChangesOnlyTheAskedBandsAsTheDryRunSays)
{
    // One row per mode: the switches, and the AskedBands flags (headers, footers, first page only)
    // saying which bands the run must have emptied.
    const struct {
        QStringList arguments;
        AskedBands asked;
    } modes[] = {
        { { "--headers" }, { true, false, false } },
        { { "--footers" }, { false, true, false } },
        { { "--headers", "--footers" }, { true, true, false } },
        { { "--headers", "--first-page-only" }, { true, false, true } },
        { { "--footers", "--first-page-only" }, { false, true, true } },
        { { "--headers", "--footers", "--first-page-only" }, { true, true, true } },
    };
    const std::string input = WordMlSamples::facingTitle();
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.arguments.join(QLatin1Char(' ')).toStdString());
        // A fresh tree for each mode, so every mode starts from the untouched sample rather than
        // the previous mode's output.
        CorpusTree tree;
        // Named as Word 2003 XML often is: the content decides, not the name.
        const QString minutes = tree.path(QStringLiteral("minutes.doc"));
        write(minutes, input);
        // Both runs share these switches; only the report name and --dry-run differ, so the two
        // reports can be compared field for field.
        const QStringList common = mode.arguments + QStringList { "--force", "--jobs", "1", "--in-place", "--report" };

        const CliResult dry = RunCli(common + QStringList { "dry.jsonl", "--dry-run", minutes }, tree.root());
        EXPECT_EQ(dry.status, 0) << qPrintable(dry.out) << qPrintable(dry.err);
        EXPECT_TRUE(dry.out.contains(kOurs)) << qPrintable(dry.out);
        // The dry run must leave the file byte for byte as written.
        EXPECT_EQ(read(minutes), input);

        const CliResult real = RunCli(common + QStringList { "real.jsonl", minutes }, tree.root());
        EXPECT_EQ(real.status, 0) << qPrintable(real.out) << qPrintable(real.err);
        // No mention of LibreOffice: the own engine did the work.
        EXPECT_FALSE(real.out.contains(QStringLiteral("LibreOffice"))) << qPrintable(real.out);
        const QJsonObject wouldDo = record(tree.path("dry.jsonl")), done = record(tree.path("real.jsonl"));
        EXPECT_EQ(wouldDo["outcome"].toString(), QStringLiteral("would-do"));
        EXPECT_EQ(done["outcome"].toString(), QStringLiteral("done"));
        // The dry run's emptied count must equal the real run's, so the dry run tells what the run
        // does.
        EXPECT_EQ(wouldDo["emptied"], done["emptied"]);
        // Compared with the original input, only the asked bands may have changed.
        mode.asked.expectDone(input, read(minutes));
    }
}

TEST(CliWordXml, DryRunListsEveryStoryAndTheRunKeepsPageNumbers)
{
    CorpusTree tree;
    // A .xml name here, where the test above uses .doc: both reach the same engine.
    const QString minutes = tree.path(QStringLiteral("m.xml"));
    const std::string input = WordMlSamples::facingTitle();
    write(minutes, input);
    const QStringList arguments { "--footers", "--keep-page-numbers", "--force", "--jobs", "1", "--in-place" };
    const CliResult dry = RunCli(arguments + QStringList { "--dry-run", minutes });
    EXPECT_EQ(dry.status, 0) << qPrintable(dry.out) << qPrintable(dry.err);
    // Only the default footer holds the PAGE and NUMPAGES fields, so only it is marked as keeping
    // its page number. Section 2's default footer shows section 1's text.
    for (const char* line :
        { "  section 1 footer first: \"F1FIRST\"\n",
            "  section 1 footer default: \"Page 1 of 2 F1ODD\", table, field PAGE, field NUMPAGES; keeps page number\n",
            "  section 1 footer even: blank\n", "  section 2 footer default: \"Page 1 of 2 F1ODD\"" })
        EXPECT_TRUE(dry.out.contains(QLatin1String(line))) << line << "\n" << qPrintable(dry.out);

    const CliResult real = RunCli(arguments + QStringList { minutes });
    EXPECT_EQ(real.status, 0) << qPrintable(real.out) << qPrintable(real.err);
    const std::string output = read(minutes);
    const WordMlPages after(output);
    // Section 1's odd footer keeps only its page-number text "Page 1 of 2" (F1ODD goes), and its
    // first-page footer is empty. Section 2's header was not asked for and still reads H2ODD.
    EXPECT_EQ(after.shows(0, "ftr", "odd"), "Page 1 of 2");
    EXPECT_EQ(after.shows(0, "ftr", "first"), "");
    EXPECT_EQ(after.shows(1, "hdr", "odd"), "H2ODD");
    // Everything outside the header and footer bands must be unchanged.
    EXPECT_EQ(WordMlPages::outsideBands(output), WordMlPages::outsideBands(input));
}

// The Word 2003 XML file from the corpus, named .doc: its body's tables stay, and what the kept
// bands hold (tables, PAGE and NUMPAGES fields) stays with them, in every mode.
TEST(CliWordXml, TheCorpusDocumentIsDoneNatively)
{
    CLERESTINE_REQUIRE_CORPUS();
    const QString name = QStringLiteral("tika/testWORDML_tableInsideParagraph.doc");
    // Counted as a pattern: any element name starting with fld, plus instrText.
    const std::string fields = "fld[A-Za-z]*|instrText";
    const struct {
        QStringList arguments;
        int tables;
        int fieldMarkers;
        std::optional<AskedBands> asked; // none: page numbers kept
    } modes[] = {
        // No title page: page 1 gets empty ones; the odd-page stories keep all 8 tables and 24 markers.
        { { "--headers", "--footers", "--first-page-only" }, 8, 24, AskedBands { true, true, true } },
        { { "--headers" }, 6, 24, AskedBands { true, false, false } }, // each section's header held a table
        { { "--footers", "--keep-page-numbers" }, 4, 24, {} }, // the footers' tables go, their fields stay
        { { "--headers", "--footers" }, 2, 0, AskedBands { true, true, false } },
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.arguments.join(QLatin1Char(' ')).toStdString());
        CorpusTree tree;
        // The input sits under in/ and results go to out/, so the input can be checked unchanged
        // at the end.
        const QString document = tree.place(name, QStringLiteral("in/tableInsideParagraph.doc"));
        tree.makeFolder(QStringLiteral("out"));
        const std::string input = read(document);
        // Each mode's expected counts are taken from these totals. For example, with --headers
        // --footers the bands' 6 tables and all 24 markers go, leaving the body's 2 tables and 0
        // markers.
        ASSERT_EQ(WordMlPages::count(input, "<w:tbl>"), 8);
        ASSERT_EQ(WordMlPages::count(input, fields), 24);
        const CliResult result
            = RunCli(mode.arguments + QStringList { "--force", "--jobs", "1", "--out", tree.path("out"), document });
        EXPECT_EQ(result.status, 0) << qPrintable(result.out) << qPrintable(result.err);
        EXPECT_FALSE(result.out.contains(QStringLiteral("LibreOffice"))) << qPrintable(result.out);
        const std::string output = read(tree.path(QStringLiteral("out/tableInsideParagraph.doc")));
        EXPECT_TRUE(WordMlPages::outsideBands(output) == WordMlPages::outsideBands(input)); // too long to print
        EXPECT_EQ(WordMlPages::count(output, "<w:tbl>"), mode.tables);
        EXPECT_EQ(WordMlPages::count(output, fields), mode.fieldMarkers);
        // Modes that keep page numbers have no AskedBands, so only the counts check them.
        if (mode.asked)
            mode.asked->expectDone(input, output);
        // With --out, the source must stay as it was.
        EXPECT_EQ(read(document), input);
    }
}

TEST(CliWordXml, ADamagedDocumentFailsByNameAndStays)
{
    CorpusTree tree;
    const QString cut = tree.path(QStringLiteral("cut.xml"));
    const std::string whole = WordMlSamples::facingTitle();
    // Cutting the last 40 bytes off the sample leaves XML that is not well-formed.
    const std::string input = whole.substr(0, whole.size() - 40);
    write(cut, input);
    // The dry run reads the document too, so it must fail the same way the real run does.
    for (const bool dryRun : { false, true }) {
        QStringList arguments { "--headers", "--force", "--jobs", "1", "--in-place", cut };
        if (dryRun)
            arguments << "--dry-run";
        const CliResult result = RunCli(arguments);
        // Status 1, and a message naming the file and the parser's reason, with no turn to
        // LibreOffice.
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out.contains(QStringLiteral("\"%1\" is a damaged Word document (").arg(cut)))
            << qPrintable(result.out);
        EXPECT_TRUE(result.out.contains(QStringLiteral("not well-formed XML"))) << qPrintable(result.out);
        EXPECT_FALSE(result.out.contains(QStringLiteral("LibreOffice"))) << qPrintable(result.out);
        // The damaged file is left exactly as it was written.
        EXPECT_EQ(read(cut), input);
    }
}

TEST(CliWordXml, WithLibreOfficeAloneIsRefusedByNameAndLeftAsItWas)
{
#ifdef CLERESTINE_HAVE_OFFICE
    // Skipped when no installation is found, since --engine libreoffice needs one.
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    tree.makeFolder(QStringLiteral("in"));
    tree.makeFolder(QStringLiteral("out"));
    // One .doc name and one .xml name, so the refusal rests on the content, not the extension.
    const QStringList documents { tree.path(QStringLiteral("in/minutes.doc")), tree.path(QStringLiteral("in/m.xml")) };
    for (const QString& document : documents)
        write(document, WordMlSamples::facingTitle());
    // A snapshot of the whole tree, so any file written anywhere, out/ included, shows as a
    // difference.
    const auto before = tree.snapshot();
    const QString why = QStringLiteral("LibreOffice cannot write Word 2003 XML without losing tables and fields");

    // The runs cover --out, --in-place and a dry run. The last has no --jobs, so the default job
    // count is covered too.
    const QStringList runs[] = {
        { "--headers", "--footers", "--force", "--jobs", "1", "--out", "out" },
        { "--footers", "--first-page-only", "--force", "--jobs", "1", "--in-place" },
        { "--headers", "--footers", "--force", "--in-place", "--dry-run" },
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // The tree root is the working directory, so the relative "out" resolves inside the tree.
        const CliResult result = RunCli(arguments + QStringList { "--engine", "libreoffice" } + documents, tree.root());
        EXPECT_EQ(result.status, 1) << qPrintable(result.out) << qPrintable(result.err);
        for (const QString& document : documents)
            EXPECT_TRUE(result.out.contains(QStringLiteral("\"%1\" cannot be saved: %2.").arg(document, why)))
                << qPrintable(result.out);
        // Both documents fail and none is done, worded for a dry run or a real one.
        EXPECT_TRUE(result.out.contains(arguments.contains(QStringLiteral("--dry-run"))
                ? QStringLiteral("0 would be done, 2 would fail")
                : QStringLiteral("0 done, 2 failed")))
            << qPrintable(result.out);
        EXPECT_EQ(tree.snapshot(), before);
    }
#else
    // Built without office support, the test reports itself skipped rather than passed.
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

} // namespace
