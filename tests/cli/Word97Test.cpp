// Word 97 documents are edited by our own engine: the dry run and the real run agree, only the
// main and table streams change, and --engine says who takes what our engine declines.
#include "CliProcess.h"

#include "BinaryDocument.h"
#include "CompoundFile.h"
#include "RealCorpus.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using engine::StoryKind;

std::optional<word97::CompoundFile> compoundFile(const QString& path)
{
    // QFile::encodeName gives the path in the local file-system encoding. The second argument is 1
    // << 30, which is 1,073,741,824. Callers treat an empty optional as a file they could not
    // read.
    return word97::CompoundFile::read(QFile::encodeName(path).toStdString(), std::size_t(1) << 30);
}

// Only the first line of the JSON Lines report is parsed, since each run here handles one
// document. A report that cannot be opened, or a first line that is not a JSON object, gives an
// empty object, so any field looked up in it is undefined.
QJsonObject record(const QString& report)
{
    QFile file(report);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll().split('\n').first()).object()
                                          : QJsonObject();
}

// The streams our engine never writes: properties, embedded objects, macros' project.
const char* const kUntouched[] = { "\005SummaryInformation", "\005DocumentSummaryInformation", "Data", "\001CompObj" };

// Each document goes through a dry run and then a real run with the same arguments. The two
// reports must agree on what was emptied. The output must keep every section, show only empty
// headers and footers, and keep the streams in kUntouched byte for byte.
TEST(CliWord97, EditedByOurEngineAsTheDryRunSays)
{
    CLERESTINE_REQUIRE_CORPUS();
    // A plain letter, a document of many sections that LibreOffice's rewrite cut to three, one
    // LibreOffice's export refused, one with a text box in its header and a date field in a text
    // box of its body, and a watermark.
    for (const char* name : { "poi/HeaderFooterUnicode.doc", "tika/testWORD_2006ml.doc", "tika/testWORD_various.doc",
             "poi/test-fields.doc", "poi/watermark.doc" }) {
        SCOPED_TRACE(name);
        CorpusTree tree;
        const QString doc = tree.place(QString::fromLatin1(name), QStringLiteral("in/d.doc"));
        const QString out = tree.makeFolder(QStringLiteral("out"));
        // "--report" is deliberately last, so the report path appended by each run becomes its
        // value and the document follows it.
        const QStringList arguments { "--headers", "--footers", "--force", "--jobs", "1", "--out", out, "--report" };

        // The dry run must succeed and say that our engine would edit the document, before the
        // real run is started.
        const CliResult dry = RunCli(arguments + QStringList { tree.path("dry.jsonl"), "--dry-run", doc });
        EXPECT_EQ(dry.status, 0) << qPrintable(dry.out) << qPrintable(dry.err);
        EXPECT_TRUE(dry.out.contains(QStringLiteral("  note: a Word 97 document, edited by Clerestine's own engine")))
            << qPrintable(dry.out);
        const CliResult real = RunCli(arguments + QStringList { tree.path("real.jsonl"), doc });
        EXPECT_EQ(real.status, 0) << qPrintable(real.out) << qPrintable(real.err);
        // Any mention of LibreOffice in the real run's output would mean it took over the
        // document.
        EXPECT_FALSE(real.out.contains(QStringLiteral("LibreOffice"))) << qPrintable(real.out);
        const QJsonObject wouldDo = record(tree.path("dry.jsonl")), done = record(tree.path("real.jsonl"));
        EXPECT_EQ(done["outcome"].toString(), QStringLiteral("done"));
        // Equal "emptied" values tie the dry run's prediction to what the real run did.
        EXPECT_EQ(wouldDo["emptied"], done["emptied"]);

        const QString result = out + QStringLiteral("/d.doc");
        const auto before = word97::BinaryDocument::open(QFile::encodeName(doc).toStdString());
        const auto after = word97::BinaryDocument::open(QFile::encodeName(result).toStdString());
        // Emptying stories must not merge or drop sections, even where another rewrite cut their
        // number.
        EXPECT_EQ(after->sectionCount(), before->sectionCount());
        // Only the stories the document actually shows are checked, for both kinds, in every
        // section.
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : after->shownStories(kind))
                EXPECT_EQ(after->storyText(ref), "") << ref.section;
        const auto original = compoundFile(doc), edited = compoundFile(result);
        ASSERT_TRUE(original && edited);
        // Comparing whole streams proves the engine rewrote nothing outside what it edits.
        for (const char* stream : kUntouched)
            EXPECT_EQ(original->stream(stream), edited->stream(stream)) << stream;
    }
}

// One run of the options test: the document, which kinds are removed, and the two option switches.
struct OptionsCase {
    const char* document;
    bool headers, footers, firstPageOnly, keepPageNumbers;
};

// Kept page numbers, and a first page given stories of its own: with its title page turned on,
// the other kind copied for page 1 (TestFile.Source, 61911), or its first-page story copied
// for the later sections that showed it (testWORD_2006ml).
const OptionsCase kOptions[] = {
    { "Aspose.Words-for-.NET/TestFile.Source.doc", true, true, false, true },
    { "Aspose.Words-for-.NET/TestFile.Source.doc", true, true, true, false },
    { "tika/testWORD_2006ml.doc", true, false, true, false },
    { "poi/61911.doc", false, true, true, true },
};

TEST(CliWord97, FirstPageOnlyAndKeptPageNumbersAsTheDryRunSays)
{
    CLERESTINE_REQUIRE_CORPUS();
    // Each case is run dry and then for real with "--engine own", so a decline fails the case
    // instead of passing the document to LibreOffice.
    for (const OptionsCase& c : kOptions) {
        SCOPED_TRACE(
            std::string(c.document) + (c.firstPageOnly ? " first page" : "") + (c.keepPageNumbers ? " keep" : ""));
        CorpusTree tree;
        const QString doc = tree.place(QString::fromLatin1(c.document), QStringLiteral("in/d.doc"));
        const QString out = tree.makeFolder(QStringLiteral("out"));
        QStringList arguments { "--force", "--jobs", "1", "--engine", "own", "--out", out };
        if (c.headers)
            arguments << "--headers";
        if (c.footers)
            arguments << "--footers";
        if (c.firstPageOnly)
            arguments << "--first-page-only";
        if (c.keepPageNumbers)
            arguments << "--keep-page-numbers";
        // Added after the optional switches, so the report path appended below becomes its value.
        arguments << "--report";

        const CliResult dry = RunCli(arguments + QStringList { tree.path("dry.jsonl"), "--dry-run", doc });
        EXPECT_EQ(dry.status, 0) << qPrintable(dry.out) << qPrintable(dry.err);
        EXPECT_TRUE(dry.out.contains(QStringLiteral("  note: a Word 97 document, edited by Clerestine's own engine")))
            << qPrintable(dry.out);
        const CliResult real = RunCli(arguments + QStringList { tree.path("real.jsonl"), doc });
        // ASSERT rather than EXPECT: the checks below read the output file, which a failed run
        // does not leave.
        ASSERT_EQ(real.status, 0) << qPrintable(real.out) << qPrintable(real.err);
        const QJsonObject wouldDo = record(tree.path("dry.jsonl")), done = record(tree.path("real.jsonl"));
        EXPECT_EQ(done["outcome"].toString(), QStringLiteral("done"));
        EXPECT_EQ(wouldDo["emptied"], done["emptied"]);

        const auto before = word97::BinaryDocument::open(QFile::encodeName(doc).toStdString());
        const auto after
            = word97::BinaryDocument::open(QFile::encodeName(out + QStringLiteral("/d.doc")).toStdString());
        // ASSERT, because the per-slot comparisons pair sections of both documents by number.
        ASSERT_EQ(after->sectionCount(), before->sectionCount());
        // The title page of section 0 is switched on by --first-page-only and otherwise left as it
        // was.
        EXPECT_EQ(after->differentFirstPage(0), c.firstPageOnly || before->differentFirstPage(0));
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            // Whether this kind was asked for on the command line.
            const bool removed = kind == StoryKind::Header ? c.headers : c.footers;
            // The first-page slot of section 0, the only story --first-page-only empties.
            const engine::StoryRef pageOne { 0, kind, engine::StorySlot::First };
            for (const auto& ref : after->shownStories(kind)) {
                SCOPED_TRACE(std::to_string(ref.section) + (kind == StoryKind::Header ? " header " : " footer ")
                    + std::to_string(static_cast<int>(ref.slot)));
                // What the slot showed before: page 1 showed the default story without a title page.
                const engine::StoryRef shown = ref == pageOne && !before->differentFirstPage(0)
                    ? engine::StoryRef { 0, kind, engine::StorySlot::Default }
                    : ref;
                // A story is kept unchanged when its kind was not removed, or when first-page-only
                // spares every slot but page one. For example, in the second TestFile.Source case,
                // section 0's default header must equal its old default header, while its
                // first-page header falls to the last branch and must be empty.
                if (!removed || (c.firstPageOnly && !(ref == pageOne))) {
                    EXPECT_EQ(after->storyText(ref), before->storyText(shown));
                } else if (c.keepPageNumbers && before->storyPrintsPageNumber(shown)) {
                    EXPECT_TRUE(after->storyPrintsPageNumber(ref));
                    EXPECT_NE(after->storyText(ref), "");
                } else {
                    // Every other shown story of a removed kind must be empty.
                    EXPECT_EQ(after->storyText(ref), "");
                }
            }
        }
        const auto original = compoundFile(doc), edited = compoundFile(out + QStringLiteral("/d.doc"));
        ASSERT_TRUE(original && edited);
        for (const char* stream : kUntouched)
            EXPECT_EQ(original->stream(stream), edited->stream(stream)) << stream;
    }
}

// One engine choice for one document, with the exit statuses and output lines expected from the
// dry and real runs.
struct ChoiceCase {
    const char* engine;
    const char* document;
    bool needsOffice; // the case is about what LibreOffice does
    int status;
    int dryStatus; // 1 where LibreOffice would save it: only its save tells whether it succeeds
    const char* dryLine; // what the dry run says of the document
    const char* realLine; // what the real run says of it
    bool untouchedStreamsKept; // only our engine keeps the property streams byte for byte
};

// A Word 95 document: older than our engine reads, so it declines.
constexpr const char* kDeclined = "poi/Word6_sections2.doc";
// The two cases marked as needing LibreOffice are skipped on machines without it. The "own" case
// on the declined document expects the real run to fail with status 1.
const ChoiceCase kChoices[] = {
    { "own-first", kDeclined, true, 0, 1, "Clerestine's own engine declines it (",
        "LibreOffice saves it instead, rewriting the whole file.", false },
    { "own", kDeclined, false, 1, 1, "and only that engine was chosen",
        "Only Clerestine's own engine was chosen for this format, so LibreOffice does not take it over.", false },
    { "libreoffice", "poi/HeaderFooterUnicode.doc", true, 0, 1, "would be tried", "1 done, 0 failed", false },
    { "own", "poi/HeaderFooterUnicode.doc", false, 0, 0, "edited by Clerestine's own engine", "1 done, 0 failed",
        true },
};

// Each case runs the same arguments dry and for real, checks the statuses and the expected lines,
// and then checks whether an output file exists. Where one does, it checks whether the summary
// properties survived.
TEST(CliWord97, EngineChoiceDecidesWhoEditsIt)
{
    CLERESTINE_REQUIRE_CORPUS();
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(std::string(c.engine) + " " + c.document);
#ifdef CLERESTINE_HAVE_OFFICE
        // LibreOffice counts as present only when built with office support and an installation is
        // found.
        const bool office = office::OfficeInstallation::find().has_value();
#else
        const bool office = false;
#endif
        if (c.needsOffice && !office)
            continue;
        CorpusTree tree;
        const QString doc = tree.place(QString::fromLatin1(c.document), QStringLiteral("d.doc"));
        const QString out = tree.makeFolder(QStringLiteral("out"));
        // The document is last here, and "--dry-run" is appended after it. No report is written.
        const QStringList arguments { "--headers", "--force", "--jobs", "1", "--engine", c.engine, "--out", out, doc };

        const CliResult dry = RunCli(arguments + QStringList { "--dry-run" });
        EXPECT_EQ(dry.status, c.dryStatus) << qPrintable(dry.out) << qPrintable(dry.err);
        EXPECT_TRUE(dry.out.contains(QLatin1String(c.dryLine))) << qPrintable(dry.out);
        const CliResult real = RunCli(arguments);
        EXPECT_EQ(real.status, c.status) << qPrintable(real.out) << qPrintable(real.err);
        EXPECT_TRUE(real.out.contains(QLatin1String(c.realLine))) << qPrintable(real.out);
        const QString result = out + QStringLiteral("/d.doc");
        // A file is written exactly when the run succeeds, so a failed run leaves no partial
        // output.
        EXPECT_EQ(QFile::exists(result), c.status == 0);
        // Nothing to compare when no output was written.
        if (c.status != 0)
            continue;
        const auto original = compoundFile(doc), edited = compoundFile(result);
        ASSERT_TRUE(original && edited);
        // The streams must match for our engine and differ for LibreOffice, which saves the
        // document anew.
        EXPECT_EQ(original->stream("\005SummaryInformation") == edited->stream("\005SummaryInformation"),
            c.untouchedStreamsKept);
    }
}

// No corpus is needed: the engine name is rejected with exit status 2 and the list of accepted
// names, whatever the document is.
TEST(CliWord97, AnUnknownEngineIsABadArgument)
{
    const CliResult result = RunCli({ "--headers", "--engine", "word", "--in-place", "x.doc" });
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains(QStringLiteral("--engine needs own-first, own or libreoffice")))
        << qPrintable(result.err);
}

} // namespace
