// OpenDocument texts, packaged and flat, are edited by our own engine, with no LibreOffice: in every
// mode the real run and the dry run agree on what is emptied, the asked bands are emptied and
// nothing else changes (in a package, every entry but styles.xml stays as stored), and what the
// engine declines goes where --engine says.
#include "CliProcess.h"

#include "FileBytes.h"
#include "OdfSample.h"
#include "TestFiles.h"
#include "ZipFile.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QJsonObject>

#include <functional>

namespace {

// One way of running the tool: its name labels the trace, its arguments are added to the ones
// every run shares, and `expect` edits a copy of the letter into the state the run must leave it
// in. Each mode is run on both the packaged and the flat form.
struct Mode {
    const char* name;
    QStringList arguments;
    std::function<void(OdfSample&)> expect; // the letter as the run must leave it
};

// The band at index 2 of the letter's first master page. When only headers go on page 1,
// footer-first gets this content, so page 1 keeps showing the footer it had.
const std::string kFooter = OdfSample::letter().masterPages[0].bands[2].content;

// Order matters: "both" and later tests reach the header and footer modes as kModes[0] and
// kModes[1], so those two must stay first and second.
const std::vector<Mode> kModes {
    { "headers", { "--headers" },
        [](OdfSample& s) {
            // Every header band in both master pages is emptied, header-left included, since the
            // letter shows a separate even-page header.
            s.setBand("Standard", "header", OdfSample::emptyParagraph());
            s.setBand("Standard", "header-left", OdfSample::emptyParagraph());
            s.setBand("Landscape", "header", OdfSample::emptyParagraph());
        } },
    { "footers", { "--footers" },
        [](OdfSample& s) {
            // Emptied footers take `emptyParagraph("Footer")`, not the bare empty paragraph the
            // header bands get.
            s.setBand("Standard", "footer", OdfSample::emptyParagraph("Footer"));
            s.setBand("Landscape", "footer", OdfSample::emptyParagraph("Footer"));
        } },
    { "both", { "--headers", "--footers" },
        [](OdfSample& s) {
            // The two modes touch different bands, so running them one after the other gives the
            // result of asking for both kinds.
            kModes[0].expect(s);
            kModes[1].expect(s);
        } },
    // Page 1 gets its own bands: the kind removed empty, the other as page 1 showed it.
    { "headers on page 1", { "--headers", "--first-page-only" },
        [](OdfSample& s) {
            // With --first-page-only the Standard page style gains first-page bands instead of
            // changing its default ones; only Standard is touched, because page 1 uses it.
            s.setBand("Standard", "header-first", OdfSample::emptyParagraph());
            s.setBand("Standard", "footer-first", kFooter);
        } },
    { "footers on page 1", { "--footers", "--first-page-only" },
        [](OdfSample& s) {
            // Page 1's header stays as page 1 showed it, the odd-page "HEADODD" paragraph, while
            // only its footer is emptied.
            s.setBand("Standard", "header-first", OdfSample::paragraph("HEADODD"));
            s.setBand("Standard", "footer-first", OdfSample::emptyParagraph("Footer"));
        } },
    { "both on page 1", { "--headers", "--footers", "--first-page-only" },
        [](OdfSample& s) {
            s.setBand("Standard", "header-first", OdfSample::emptyParagraph());
            s.setBand("Standard", "footer-first", OdfSample::emptyParagraph("Footer"));
        } },
};

// Each run handles one document, so its report must hold exactly one line. With none, an empty
// object is returned instead of calling front() on an empty list; the caller's lookups then fail
// as assertions, not as a crash.
QJsonObject record(const QString& report)
{
    const auto records = jsonLines(report);
    EXPECT_EQ(records.size(), 1u) << qPrintable(report);
    return records.empty() ? QJsonObject() : records.front();
}

// Turns a Qt path into the local 8-bit file name that the std::string-based writers and readers
// expect.
std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Twelve cases: each of the six modes, once on a package and once on a flat file.
TEST(CliOdf, EveryModeEmptiesWhatItAsksAndKeepsEveryOtherByte)
{
    for (const bool flat : { false, true }) {
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(std::string(mode.name) + (flat ? " flat" : " package"));
            CorpusTree tree;
            const QString document = tree.path(flat ? "letter.fodt" : "letter.odt");
            const QString original = tree.path(flat ? "original.fodt" : "original.odt");
            const OdfSample letter = OdfSample::letter();
            // The document and its reference copy are written from the same sample, so every byte
            // the run changes shows up against `original`.
            for (const QString& path : { document, original })
                flat ? letter.writeFlat(local(path)) : letter.writePackage(local(path));
            // --report comes last so that each run can append its own report name right after it.
            const QStringList arguments
                = mode.arguments + QStringList { "--force", "--jobs", "1", "--in-place", "--report" };

            // The dry run goes first and must leave the document exactly as written.
            const CliResult dry = RunCli(arguments + QStringList { "dry.jsonl", "--dry-run", document }, tree.root());
            EXPECT_EQ(dry.status, 0) << qPrintable(dry.out) << qPrintable(dry.err);
            EXPECT_TRUE(dry.out.contains("note: an OpenDocument text, edited by Clerestine's own engine"))
                << qPrintable(dry.out);
            EXPECT_EQ(bytesOf(document), bytesOf(original));

            const CliResult real = RunCli(arguments + QStringList { "real.jsonl", document }, tree.root());
            EXPECT_EQ(real.status, 0) << qPrintable(real.out) << qPrintable(real.err);
            EXPECT_FALSE(real.out.contains("LibreOffice")) << qPrintable(real.out);
            // The dry run must predict exactly the bands the real run empties.
            const QJsonObject wouldDo = record(tree.path("dry.jsonl")), done = record(tree.path("real.jsonl"));
            EXPECT_EQ(done["outcome"].toString(), QStringLiteral("done"));
            EXPECT_EQ(wouldDo["emptied"], done["emptied"]);

            OdfSample expected = letter;
            mode.expect(expected);
            // A flat file is a single XML text, so it is compared whole; the package checks below
            // do not apply to it.
            if (flat) {
                EXPECT_EQ(FileBytes::read(local(document)), expected.flatXml());
                continue;
            }
            const QString wanted = tree.path("wanted.odt");
            expected.writePackage(local(wanted));
            // readAll compares the packages entry by entry against the expected ones. readRaw then
            // checks that every other entry is kept as stored; styles.xml is dropped from both
            // because it is the one entry the edit rewrites.
            EXPECT_EQ(ZipFile::readAll(local(document)), ZipFile::readAll(local(wanted)));
            auto raw = ZipFile::readRaw(local(document));
            auto stored = ZipFile::readRaw(local(original));
            raw.erase("styles.xml");
            stored.erase("styles.xml");
            EXPECT_EQ(raw, stored);
            const QByteArray bytes = bytesOf(document);
            // In the ZIP local header of the first entry, the name starts at byte 30 and the
            // compression method sits at bytes 8–9. The package must therefore open with
            // "mimetype", stored with method 0, uncompressed.
            EXPECT_EQ(bytes.mid(30, 8), "mimetype");
            EXPECT_EQ(bytes.mid(8, 2), QByteArray(2, '\0')) << "mimetype is not stored";
        }
    }
}

TEST(CliOdf, TheDryRunListsEachMasterPagesBands)
{
    CorpusTree tree;
    const QString document = tree.path("letter.odt");
    OdfSample::letter().writePackage(local(document));
    const CliResult dry
        = RunCli({ "--headers", "--footers", "--keep-page-numbers", "--force", "--in-place", "--dry-run", document },
            tree.root());
    EXPECT_EQ(dry.status, 0) << qPrintable(dry.out);
    // With --keep-page-numbers, the dry run lists the PAGE and NUMPAGES fields of section 1's
    // footer and says that its page number is kept.
    for (const char* line : { "  section 1 header even: \"HEADEVEN\"\n", "  section 1 header default: \"HEADODD\"\n",
             "  section 2 header default: \"LANDHEAD\"\n",
             "  section 1 footer default: \"Page 1 of 2 FOOTNOTE\", field PAGE, field NUMPAGES; keeps page number\n",
             "  section 2 footer default: \"LANDFOOT\"\n" })
        EXPECT_TRUE(dry.out.contains(QLatin1String(line))) << line << "\n" << qPrintable(dry.out);
}

TEST(CliOdf, TemplatesAreEditedByOurEngineToo)
{
    CorpusTree tree;
    OdfSample sample = OdfSample::letter();
    // A template flag on the same letter; the run below edits a packaged and a flat template
    // together and expects the footer mode's result for both.
    sample.templateText = true;
    const QString packaged = tree.path("letter.ott"), flat = tree.path("letter-template.fodt");
    sample.writePackage(local(packaged));
    sample.writeFlat(local(flat));
    const CliResult run = RunCli({ "--footers", "--force", "--jobs", "1", "--in-place", packaged, flat });
    EXPECT_EQ(run.status, 0) << qPrintable(run.out);
    EXPECT_FALSE(run.out.contains("LibreOffice")) << qPrintable(run.out);
    OdfSample expected = sample;
    kModes[1].expect(expected);
    EXPECT_EQ(FileBytes::read(local(flat)), expected.flatXml());
    const QString wanted = tree.path("wanted.ott");
    expected.writePackage(local(wanted));
    EXPECT_EQ(ZipFile::readAll(local(packaged)), ZipFile::readAll(local(wanted)));
}

// Form protection guards the body, not the page styles: the run goes through and keeps it.
TEST(CliOdf, AFormProtectedDocumentIsEditedAndStaysProtected)
{
    CorpusTree tree;
    OdfSample sample = OdfSample::letter();
    // The settings mark form protection on, with no password. The run must keep settings.xml
    // exactly as stored while emptying the headers as usual.
    sample.settings
        = "<config:config-item config:name=\"ProtectForm\" config:type=\"boolean\">true</config:config-item>";
    const QString document = tree.path("form.odt"), original = tree.path("original.odt");
    sample.writePackage(local(document));
    sample.writePackage(local(original));
    const CliResult dry = RunCli({ "--headers", "--force", "--in-place", "--dry-run", document });
    EXPECT_TRUE(dry.out.contains("its protection (without a password) is kept in the result")) << qPrintable(dry.out);
    const CliResult run = RunCli({ "--headers", "--force", "--jobs", "1", "--in-place", document });
    EXPECT_EQ(run.status, 0) << qPrintable(run.out);
    EXPECT_EQ(
        ZipFile::readRaw(local(document)).at("settings.xml"), ZipFile::readRaw(local(original)).at("settings.xml"));
    OdfSample expected = sample;
    kModes[0].expect(expected);
    const QString wanted = tree.path("wanted.odt");
    expected.writePackage(local(wanted));
    EXPECT_EQ(ZipFile::readAll(local(document)), ZipFile::readAll(local(wanted)));
}

// Page 1's page style starts again on page 3: a first page of its own would change page 3 too.
OdfSample startsAgain()
{
    OdfSample sample = OdfSample::letter();
    sample.styles.push_back({ "P3", "", "Standard", true });
    // A later paragraph in style P3 brings the Standard page style back, which is the case the
    // engine declines for --first-page-only.
    sample.body += "<text:p text:style-name=\"P3\">BACK</text:p>";
    return sample;
}

TEST(CliOdf, WhatOurEngineDeclinesFailsByNameWhenOnlyOursIsChosen)
{
    CorpusTree tree;
    const QString document = tree.path("again.odt");
    startsAgain().writePackage(local(document));
    const QByteArray before = bytesOf(document);
    // Only the start of the message is matched, since the test checks it with contains().
    const QString declined = QStringLiteral("\"%1\" cannot be edited by Clerestine's own engine (the page style of "
                                            "page 1, \"Standard\", starts again later in the document")
                                 .arg(document);
    // With --engine own there is nowhere to hand the document on to: both the real and the dry run
    // fail with status 1 and leave the file untouched.
    for (const bool dryRun : { false, true }) {
        QStringList arguments { "--headers", "--first-page-only", "--engine", "own", "--force", "--jobs", "1",
            "--in-place", document };
        if (dryRun)
            arguments << "--dry-run";
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 1) << qPrintable(result.out);
        EXPECT_TRUE(result.out.contains(declined)) << qPrintable(result.out);
        EXPECT_EQ(bytesOf(document), before);
    }
}

TEST(CliOdf, AnEncryptedPackageFailsByName)
{
    CorpusTree tree;
    const QString document = tree.path("secret.odt");
    OdfSample sample = OdfSample::letter();
    sample.encrypted = true;
    sample.writePackage(local(document));
    const QByteArray before = bytesOf(document);
    // An encrypted package fails the same way in both runs, and nothing suggests LibreOffice as a
    // way out.
    for (const bool dryRun : { false, true }) {
        QStringList arguments { "--footers", "--force", "--jobs", "1", "--in-place", document };
        if (dryRun)
            arguments << "--dry-run";
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 1) << qPrintable(result.out);
        EXPECT_TRUE(result.out.contains(QStringLiteral("\"%1\" is an encrypted document").arg(document)))
            << qPrintable(result.out);
        EXPECT_FALSE(result.out.contains("LibreOffice")) << qPrintable(result.out);
        EXPECT_EQ(bytesOf(document), before);
    }
}

TEST(CliOdf, LibreOfficeTakesOverWhatOurEngineDeclinesAndWhatItIsGiven)
{
#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    const QString again = tree.path("again.odt");
    startsAgain().writePackage(local(again));
    // Without --engine, the dry run reports why the own engine declines and goes on through
    // LibreOffice.
    const CliResult declined
        = RunCli({ "--headers", "--first-page-only", "--force", "--in-place", "--dry-run", again });
    EXPECT_TRUE(declined.out.contains(QStringLiteral("Clerestine's own engine declines it (\"%1\" cannot be edited by "
                                                     "Clerestine's own engine (the page style of page 1")
                                          .arg(again)))
        << qPrintable(declined.out);
    const QString letter = tree.path("letter.odt");
    OdfSample::letter().writePackage(local(letter));
    // Here the letter, which the own engine could edit, is given to LibreOffice because --engine
    // asks for it, so no message about the own engine may appear.
    const CliResult chosen
        = RunCli({ "--headers", "--engine", "libreoffice", "--force", "--in-place", "--dry-run", letter });
    // Only LibreOffice's save can tell whether it keeps the sections: the dry run tries, not promises.
    EXPECT_EQ(chosen.status, 1) << qPrintable(chosen.out);
    EXPECT_TRUE(chosen.out.contains("handled through LibreOffice")) << qPrintable(chosen.out);
    EXPECT_FALSE(chosen.out.contains("edited by Clerestine's own engine")) << qPrintable(chosen.out);
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

} // namespace
