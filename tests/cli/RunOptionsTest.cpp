#include "CliProcess.h"

#include "Document.h"
#include "RealCorpus.h"
#include "TestFiles.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
using engine::StoryKind;

bool blank(const QString& path, StoryKind kind)
{
    auto doc = engine::Document::open(QFile::encodeName(path).toStdString());
    for (const auto& ref : doc->shownStories(kind))
        if (!doc->storyText(ref).empty())
            return false;
    return true;
}

// Faulty combinations stop the run before anything is touched.
TEST(CliRunOptions, FaultyCombinationsAreBadArguments)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    const auto before = tree.snapshot();
    struct Case {
        QStringList arguments;
        QString error;
    };
    const Case cases[] = {
        { { "--keep-tree", "--in-place" }, "--keep-tree needs --out DIR" },
        { { "--backup", ".orig", "--out", out }, "--backup needs --in-place" },
        { { "--backup=a/b", "--in-place" }, "--backup \"a/b\": a suffix such as .bak, without \"/\"" },
        { { "--backup=", "--in-place" }, "--backup needs a value" },
        { { "--report", "run.txt", "--in-place" }, "--report \"run.txt\": the name must end in .jsonl or .csv" },
        { { "--report", "none/run.csv", "--in-place" }, "--report \"none/run.csv\": its folder does not exist" },
        { { "--report", "a.csv", "--report", "b.csv", "--in-place" }, "--report is given more than once" },
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(QStringList { "--headers" } + c.arguments + QStringList { "in" }, tree.root());
        EXPECT_EQ(result.status, 2) << qPrintable(c.arguments.join(' '));
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("clerestine-cli: ") + c.error + '\n'))
            << qPrintable(result.err);
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(tree.snapshot(), before);
}

TEST(CliRunOptions, ReportHasOneRecordPerDocumentInEitherFormat)
{
    CLERESTINE_REQUIRE_CORPUS();
    for (const bool dryRun : { false, true }) {
        for (const QString& name : { QStringLiteral("run.jsonl"), QStringLiteral("run.csv") }) {
            SCOPED_TRACE(qPrintable(name + (dryRun ? QStringLiteral(" --dry-run") : QString())));
            CorpusTree tree;
            const QString good = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/a.docx"));
            const QString damaged = tree.place(
                QStringLiteral("Aspose.Words-for-.NET/Corrupted document.docx"), QStringLiteral("in/b.docx"));
            const QString twin
                = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/sub/a.docx"));
            tree.makeFolder(QStringLiteral("out"));
            QStringList arguments { "--headers", "--footers", "--force", "--out", "out", "--report", name, "in" };
            if (dryRun)
                arguments.prepend(QStringLiteral("--dry-run"));
            const CliResult result = RunCli(arguments, tree.root());
            EXPECT_EQ(result.status, 1) << qPrintable(result.err);
            // A dry run tells each document first, then sums up.
            const QString summary = dryRun
                ? QStringLiteral("Dry run, no document written: 1 would be done, 1 would fail, 1 would be skipped\n")
                : QStringLiteral("1 done, 1 failed, 1 skipped\n");
            EXPECT_TRUE(dryRun ? result.out.contains(QLatin1Char('\n') + summary) : result.out.startsWith(summary))
                << qPrintable(result.out);
            const QString report = tree.path(name);
            const QString outA = QDir(tree.path("out")).canonicalPath() + QStringLiteral("/a.docx");

            // Done, failed on the document itself, and refused by the run (its result would
            // replace another's), each with its reason in a word beside the prose.
            struct Row {
                QString input, output, outcome;
                int headers, footers;
                bool reasonGiven;
                QString reasonCode;
            };
            const Row expected[] = {
                { good, outA, dryRun ? "would-do" : "done", 1, 1, false, "" },
                { damaged, "", "failed", 0, 0, true, "damaged" },
                { twin, "", "skipped", 0, 0, true, "clash" },
            };
            if (name.endsWith(QLatin1String(".jsonl"))) {
                const auto records = jsonLines(report);
                ASSERT_EQ(records.size(), 3u) << bytesOf(report).constData();
                EXPECT_TRUE(bytesOf(report).startsWith("{\"input\":")) << bytesOf(report).constData();
                for (size_t i = 0; i < 3; ++i) {
                    const QJsonObject& r = records[i];
                    EXPECT_EQ(r["input"].toString(), expected[i].input);
                    EXPECT_EQ(r["output"].toString(), expected[i].output);
                    EXPECT_EQ(r["outcome"].toString(), expected[i].outcome);
                    EXPECT_EQ(r["emptied"].toObject()["headers"].toInt(), expected[i].headers) << i;
                    EXPECT_EQ(r["emptied"].toObject()["footers"].toInt(), expected[i].footers) << i;
                    EXPECT_EQ(r["emptied"].toObject()["header_default"].toInt(), expected[i].headers) << i;
                    EXPECT_EQ(r["emptied"].toObject()["footer_first"].toInt(), 0) << i;
                    EXPECT_EQ(!r["reason"].toString().isEmpty(), expected[i].reasonGiven) << i;
                    EXPECT_TRUE(r["reason_code"].isString()) << i;
                    EXPECT_EQ(r["reason_code"].toString(), expected[i].reasonCode) << i;
                    EXPECT_TRUE(r["notes"].isArray());
                    EXPECT_GE(r["seconds"].toDouble(-1), 0.0) << i;
                }
                EXPECT_TRUE(records[2]["reason"].toString().contains(outA))
                    << qPrintable(records[2]["reason"].toString());
            } else {
                const QList<QByteArray> lines = bytesOf(report).trimmed().split('\n');
                ASSERT_EQ(lines.size(), 4) << bytesOf(report).constData();
                EXPECT_EQ(lines[0].trimmed(),
                    "input,output,outcome,reason,headers_emptied,footers_emptied,header_first,header_even,"
                    "header_default,footer_first,footer_even,footer_default,notes,seconds,reason_code");
                for (int i = 0; i < 3; ++i) {
                    const QString line = QString::fromUtf8(lines[i + 1].trimmed());
                    const Row& row = expected[i];
                    EXPECT_TRUE(line.startsWith(row.input + ',' + row.output + ',' + row.outcome + ','))
                        << qPrintable(line);
                    // Its one header and one footer serve the default pages.
                    EXPECT_TRUE(
                        line.contains(QStringLiteral(",%1,%2,0,0,%1,0,0,%2,").arg(row.headers).arg(row.footers)))
                        << qPrintable(line);
                    // The code comes last, after the seconds taken.
                    EXPECT_TRUE(QRegularExpression(QStringLiteral(",[0-9]+\\.[0-9]{3},%1$").arg(row.reasonCode))
                                    .match(line)
                                    .hasMatch())
                        << qPrintable(line);
                }
            }
            // Written through a temporary file beside it: nothing else is left in its folder.
            EXPECT_EQ(QDir(tree.root()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
        }
    }
}

TEST(CliRunOptions, KeepTreePlacesResultsAtTheirRelativePaths)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/x.docx"));
    tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a/x.docx"));
    tree.place(QStringLiteral("node-word-extractor/test15.docx"), QStringLiteral("in/a/deep/x.docx"));
    tree.place(QStringLiteral("python-docx/having-images.docx"), QStringLiteral("other/y.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));

    struct Case {
        bool keepTree;
        QString summary;
        QStringList results;
    };
    const Case cases[] = {
        { true, "4 done, 0 failed, 0 skipped\n", { "a/deep/x.docx", "a/x.docx", "x.docx", "y.docx" } },
        // The clash rule stays for the flat layout.
        { false, "2 done, 0 failed, 2 skipped\n", { "x.docx", "y.docx" } },
    };
    for (const Case& c : cases) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QStringList arguments { "--headers", "--footers", "--force", "--out", "out", "in", "other/y.docx" };
        if (c.keepTree)
            arguments << "--keep-tree";
        const CliResult result = RunCli(arguments, tree.root());
        EXPECT_EQ(result.status, c.keepTree ? 0 : 1) << qPrintable(result.err);
        EXPECT_TRUE(result.out.startsWith(c.summary)) << qPrintable(result.out);
        EXPECT_EQ(filesBelow(out), c.results);
        for (const QString& file : filesBelow(out)) {
            EXPECT_TRUE(blank(QDir(out).filePath(file), StoryKind::Header)) << qPrintable(file);
            EXPECT_TRUE(blank(QDir(out).filePath(file), StoryKind::Footer)) << qPrintable(file);
        }
    }
}

// A folder whose name begins with two dots is a folder like any other, not the way up.
TEST(CliRunOptions, KeepTreeKeepsAFolderNamedWithTwoLeadingDots)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/..hidden/y.docx"));
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/y.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));

    const CliResult result = RunCli({ "--headers", "--force", "--out", "out", "--keep-tree", "in" }, tree.root());

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(filesBelow(out), (QStringList { "..hidden/y.docx", "y.docx" }));
}

TEST(CliRunOptions, BackupKeepsTheOriginalAndIsNeverReplaced)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString a = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/a.docx"));
    const QString b = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/b.docx"));
    // b already has a backup from an earlier run: b is skipped, both stay as they are.
    tree.place(QStringLiteral("node-word-extractor/test15.docx"), QStringLiteral("in/b.docx.orig"));
    const QByteArray aBefore = bytesOf(a);
    const QByteArray bBefore = bytesOf(b);
    const QByteArray oldBackup = bytesOf(b + ".orig");
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto aPermissions = QFileInfo(a).permissions();

    const CliResult result = RunCli({ "--headers", "--force", "--in-place", "--backup", ".orig", a, b }, tree.root());
    EXPECT_EQ(result.status, 1) << qPrintable(result.err);
    EXPECT_EQ(result.out,
        QStringLiteral("1 done, 0 failed, 1 skipped\nskipped: %1: its backup %1.orig already exists\n").arg(b));
    EXPECT_EQ(bytesOf(a + ".orig"), aBefore);
    EXPECT_EQ(QFileInfo(a + ".orig").permissions(), aPermissions);
    EXPECT_NE(bytesOf(a), aBefore);
    EXPECT_TRUE(blank(a, StoryKind::Header));
    EXPECT_EQ(bytesOf(b), bBefore);
    EXPECT_EQ(bytesOf(b + ".orig"), oldBackup);
    EXPECT_EQ(filesBelow(tree.path("in")), (QStringList { "a.docx", "a.docx.orig", "b.docx", "b.docx.orig" }));
    EXPECT_TRUE(result.err.contains(b + QStringLiteral(" was skipped: its backup "))) << qPrintable(result.err);

    // A document that fails is not replaced, and keeps no backup that would block the next run.
    const QString damaged
        = tree.place(QStringLiteral("Aspose.Words-for-.NET/Corrupted document.docx"), QStringLiteral("in/c.docx"));
    const CliResult failing
        = RunCli({ "--headers", "--force", "--in-place", "--backup", ".orig", damaged }, tree.root());
    EXPECT_EQ(failing.status, 1);
    EXPECT_TRUE(failing.out.startsWith(QStringLiteral("0 done, 1 failed, 0 skipped\n"))) << qPrintable(failing.out);
    EXPECT_FALSE(QFileInfo::exists(damaged + ".orig"));

    // Run again over the folder: the backups are not documents of it (each is named as passed
    // over), and as a's backup exists now, nothing changes.
    const auto before = tree.snapshot();
    const CliResult again = RunCli({ "--headers", "--force", "--in-place", "--backup", ".orig", "in" }, tree.root());
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("0 done, 1 failed, 4 skipped\n"))) << qPrintable(again.out);
    for (const QString& backedUp : { a, b })
        EXPECT_TRUE(
            again.out.contains(QStringLiteral("skipped: %1.orig: it is the backup of %1, passed over\n").arg(backedUp)))
            << qPrintable(again.out);
    EXPECT_EQ(tree.snapshot(), before);
}

// Only a name that is the backup of a document beside it is passed over; one that merely ends
// in the suffix is a document like any other.
TEST(CliRunOptions, BackupSuffixPassesOverOnlyBackups)
{
    CLERESTINE_REQUIRE_CORPUS();
    struct Case {
        QString suffix;
        QStringList documents; // in the folder
        QString summary;
        QStringList done;
        QStringList passedOver;
    };
    // Memo's backup is there from an earlier run: Memo is skipped for it, the backup passed over.
    const Case cases[] = {
        { "-orig.docx", { "Contract-orig.docx", "Memo.docx", "Memo.docx-orig.docx" }, "1 done, 0 failed, 2 skipped\n",
            { "Contract-orig.docx" }, { "Memo.docx-orig.docx" } },
        { "x", { "a.docx", "b.docx" }, "2 done, 0 failed, 0 skipped\n", { "a.docx", "b.docx" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix.toStdString());
        CorpusTree tree;
        for (const QString& name : c.documents)
            tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/") + name);
        const CliResult result
            = RunCli({ "--headers", "--force", "--in-place", "--backup", c.suffix, "in" }, tree.root());
        EXPECT_TRUE(result.out.startsWith(c.summary)) << qPrintable(result.out);
        for (const QString& name : c.passedOver) {
            const QString backup = tree.path(QStringLiteral("in/") + name);
            EXPECT_TRUE(result.out.contains(QStringLiteral("skipped: %1: it is the backup of %2, passed over\n")
                                                .arg(backup, backup.chopped(c.suffix.size()))))
                << qPrintable(result.out);
        }
        for (const QString& name : c.done)
            EXPECT_TRUE(blank(tree.path(QStringLiteral("in/") + name), StoryKind::Header)) << qPrintable(name);
    }
}

// A name a --files-from list gives that is gone fails alone; the others are done.
TEST(CliRunOptions, AMissingNameInAListFailsThatDocumentOnly)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString a = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a.docx"));
    const QString b = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/b.docx"));
    QFile list(tree.path(QStringLiteral("list")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("in/a.docx\nin/gone.docx\nin/b.docx\n");
    list.close();

    const CliResult result = RunCli({ "--headers", "--force", "--in-place", "--files-from", "list" }, tree.root());

    EXPECT_EQ(result.status, 1) << qPrintable(result.err);
    EXPECT_EQ(result.out,
        QStringLiteral("2 done, 1 failed, 0 skipped\nfailed:  %1: no such document or folder (named by --files-from)\n")
            .arg(tree.path(QStringLiteral("in/gone.docx"))));
    EXPECT_TRUE(blank(a, StoryKind::Header));
    EXPECT_TRUE(blank(b, StoryKind::Header));
}

// A report named by a link of the user's own is written through it: the link stays a link.
TEST(CliRunOptions, AReportThroughALinkReachesItsTarget)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString doc = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a.docx"));
    tree.makeFolder(QStringLiteral("reports"));
    ASSERT_TRUE(QFile::link(QStringLiteral("reports/2024.jsonl"), tree.path(QStringLiteral("run.jsonl"))));

    const CliResult result
        = RunCli({ "--headers", "--force", "--in-place", "--report", "run.jsonl", doc }, tree.root());

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_TRUE(QFileInfo(tree.path(QStringLiteral("run.jsonl"))).isSymLink());
    const auto records = jsonLines(tree.path(QStringLiteral("reports/2024.jsonl")));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value(QStringLiteral("input")).toString(), doc);
}

TEST(CliRunOptions, DryRunTellsEachStoryAndWhatWouldBecomeOfEachDocument)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString footer = tree.place(QStringLiteral("Aspose.Words-for-.NET/Footer.docx"), QStringLiteral("in/f.docx"));
    const QString locked
        = tree.place(QStringLiteral("Open-XML-SDK/document with password.docx"), QStringLiteral("in/p.docx"));
    const QString legacy = tree.place(QStringLiteral("poi/HeaderFooterUnicode.doc"), QStringLiteral("in/u.doc"));
    const QString twin = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/sub/f.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    const auto before = tree.snapshot();

    const CliResult result
        = RunCli({ "--headers", "--footers", "--force", "--out", "out", "--dry-run", "in" }, tree.root());
    EXPECT_EQ(result.status, 1) << qPrintable(result.err);
    EXPECT_EQ(tree.snapshot(), before);
    const QString o = result.out;
    EXPECT_TRUE(o.contains(footer + QStringLiteral(": would be done -> ") + QDir(out).canonicalPath() + "/f.docx\n"))
        << qPrintable(o);
    for (const char* line : { "  section 1 footer default: \"Page ", "picture", "table", "field PAGE", "field NUMPAGES",
             "  section 2 header default: " })
        EXPECT_TRUE(o.contains(QLatin1String(line))) << line << "\n" << qPrintable(o);
    EXPECT_TRUE(o.contains(locked + QStringLiteral(": would be refused: "))) << qPrintable(o);
    // A Word 97 document is read by our own engine, with or without LibreOffice.
    EXPECT_TRUE(o.contains(legacy + QStringLiteral(": would be done"))) << qPrintable(o);
    EXPECT_TRUE(o.contains(QStringLiteral("a Word 97 document, edited by Clerestine's own engine"))) << qPrintable(o);
    for (const char* line :
        { "  section 1 header default: \"This is a simple header, with a \u20ac euro symbol in it.\"\n",
            "  section 1 footer default: \"The footer, with Moli\u00e8re, has Unicode in it.\"\n" })
        EXPECT_TRUE(o.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(o);
    const QString summary
        = QStringLiteral("Dry run, no document written: 2 would be done, 1 would fail, 1 would be skipped\n");
    EXPECT_TRUE(o.contains(twin + QStringLiteral(": would be skipped: its result "))) << qPrintable(o);
    EXPECT_TRUE(o.contains(summary)) << qPrintable(o);
}

// The exit status is the one the real run has, and a real run does what the dry run said.
TEST(CliRunOptions, DryRunAndRealRunAgree)
{
    CLERESTINE_REQUIRE_CORPUS();
    struct Case {
        QStringList documents;
        int status;
        const char* engine = "own-first";
        int dryStatus = -1; // when the dry run cannot know: LibreOffice's save decides
    };
    const Case cases[] = {
        { { "poi/ThreeColHeadFoot.docx", "docx4j/sections_multiple.docx" }, 0 },
        { { "poi/ThreeColHeadFoot.docx", "poi/protected_sample.docx" }, 1 },
        { { "Aspose.Words-for-.NET/Corrupted document.docx" }, 1 },
        // Word 97 documents LibreOffice's rewrite refused or cut down; one with a text box in its header;
        // one with an OLE control; one older than our engine reads.
        { { "tika/testWORD_various.doc", "node-word-extractor/test07.doc", "tika/testWORD_2006ml.doc",
              "poi/test-fields.doc",
              "poi/au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc" },
            0 },
        { { "poi/HeaderFooterUnicode.doc", "poi/Word6_sections2.doc" }, 1, "own" },
        // Through LibreOffice, whose save alone finds that it would lose a section: tried, not promised.
        { { "tika/testWORD_various.doc" }, 1, "libreoffice" },
        { { "poi/HeaderFooterUnicode.doc" }, 0, "libreoffice", 1 },
    };
#ifdef CLERESTINE_HAVE_OFFICE
    const bool office = office::OfficeInstallation::find().has_value();
#else
    const bool office = false;
#endif
    for (const Case& c : cases) {
        if (QLatin1String(c.engine) == QLatin1String("libreoffice") && !office)
            continue;
        SCOPED_TRACE(c.documents.join(QLatin1Char(' ')).toStdString() + " " + c.engine);
        CorpusTree tree;
        QStringList paths;
        for (int i = 0; i < c.documents.size(); ++i)
            paths << tree.place(c.documents[i], QStringLiteral("in/%1.%2").arg(i).arg(c.documents[i].section('.', -1)));
        const QStringList arguments
            = QStringList { "--headers", "--footers", "--force", "--engine", c.engine, "--in-place", "--report" };
        const CliResult dry = RunCli(arguments + QStringList { "dry.jsonl", "--dry-run" } + paths, tree.root());
        const CliResult real = RunCli(arguments + QStringList { "real.jsonl" } + paths, tree.root());
        EXPECT_EQ(dry.status, c.dryStatus < 0 ? c.status : c.dryStatus) << qPrintable(dry.out);
        EXPECT_EQ(real.status, c.status) << qPrintable(real.out);
        const auto dryRecords = jsonLines(tree.path("dry.jsonl"));
        const auto realRecords = jsonLines(tree.path("real.jsonl"));
        ASSERT_EQ(dryRecords.size(), realRecords.size());
        for (size_t i = 0; i < dryRecords.size(); ++i) {
            const QString d = dryRecords[i]["outcome"].toString();
            const QString r = realRecords[i]["outcome"].toString();
            if (QLatin1String(c.engine) == QLatin1String("libreoffice")) {
                EXPECT_EQ(d, QStringLiteral("would-try")) << qPrintable(paths[int(i)]);
                continue;
            }
            EXPECT_EQ(d == QLatin1String("would-do") ? QStringLiteral("done") : d, r) << qPrintable(paths[int(i)]);
            if (r == QLatin1String("done")) {
                EXPECT_EQ(dryRecords[i]["emptied"], realRecords[i]["emptied"]) << qPrintable(paths[int(i)]);
                const QJsonObject emptied = realRecords[i]["emptied"].toObject();
                EXPECT_EQ(emptied["headers"].toInt(),
                    emptied["header_first"].toInt() + emptied["header_even"].toInt()
                        + emptied["header_default"].toInt());
                if (c.documents.value(int(i)) == QLatin1String("docx4j/sections_multiple.docx")) { // a title page
                    EXPECT_EQ(emptied["header_first"].toInt(), 1);
                }
                EXPECT_EQ(dryRecords[i]["output"], realRecords[i]["output"]) << qPrintable(paths[int(i)]);
            }
        }
    }
}

// Legacy documents through LibreOffice: the options place, back up and report them alike.
TEST(CliRunOptions, LegacyDocumentsAreKeptInTheTreeBackedUpAndReported)
{
    CLERESTINE_REQUIRE_CORPUS();
#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    const QString deep = tree.place(QStringLiteral("poi/HeaderFooterUnicode.doc"), QStringLiteral("in/a/u.doc"));
    tree.place(QStringLiteral("poi/DiffFirstPageHeadFoot.doc"), QStringLiteral("in/u.doc"));
    tree.makeFolder(QStringLiteral("out"));
    const CliResult placed = RunCli({ "--headers", "--footers", "--force", "--engine", "libreoffice", "--out", "out",
                                        "--keep-tree", "--report", "tree.jsonl", "in" },
        tree.root());
    EXPECT_EQ(placed.status, 0) << qPrintable(placed.err);
    EXPECT_EQ(filesBelow(tree.path("out")), (QStringList { "a/u.doc", "u.doc" }));
    const auto placedRecords = jsonLines(tree.path("tree.jsonl"));
    ASSERT_EQ(placedRecords.size(), 2u);
    for (const QJsonObject& r : placedRecords) {
        EXPECT_EQ(r["outcome"].toString(), QStringLiteral("done"));
        EXPECT_GE(r["emptied"].toObject()["headers"].toInt(), 1) << qPrintable(r["input"].toString());
        EXPECT_TRUE(QFileInfo::exists(r["output"].toString()));
    }

    const QByteArray original = bytesOf(deep);
    const CliResult backedUp = RunCli(
        { "--headers", "--force", "--engine", "libreoffice", "--in-place", "--backup", "~orig", deep }, tree.root());
    EXPECT_EQ(backedUp.status, 0) << qPrintable(backedUp.err);
    EXPECT_EQ(bytesOf(deep + "~orig"), original);
    EXPECT_NE(bytesOf(deep), original);
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

// Page-number paragraphs stay, the rest of the stories goes; the dry run says which stories keep
// one; a legacy document whose page number sits in a frame fails by name, left as it was.
TEST(CliRunOptions, KeepPageNumbersKeepsJustThePageNumbers)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    // A footer of "Page X of Y" with a table and a picture; a header without any page number.
    const QString footer = tree.place(QStringLiteral("Aspose.Words-for-.NET/Footer.docx"), QStringLiteral("in/f.docx"));
    const QStringList arguments { "--headers", "--footers", "--force", "--in-place", "--keep-page-numbers" };
    const CliResult dry = RunCli(arguments + QStringList { "--dry-run", footer }, tree.root());
    EXPECT_EQ(dry.status, 0) << qPrintable(dry.err);
    EXPECT_TRUE(dry.out.contains(QStringLiteral("field NUMPAGES; keeps page number\n"))) << qPrintable(dry.out);
    EXPECT_FALSE(dry.out.contains(QStringLiteral("picture; keeps page number"))) << qPrintable(dry.out);

    const CliResult real = RunCli(arguments + QStringList { "--report", "run.jsonl", footer }, tree.root());
    EXPECT_EQ(real.status, 0) << qPrintable(real.err);
    auto doc = engine::Document::open(QFile::encodeName(footer).toStdString());
    for (const auto& ref : doc->shownStories(StoryKind::Footer)) {
        const QString text = QString::fromStdString(doc->storyText(ref)).simplified();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Page \\d+ of \\d+$")).match(text).hasMatch())
            << qPrintable(text);
        const auto features = doc->storyFeatures(ref);
        EXPECT_EQ(features, (std::vector<std::string> { "field PAGE", "field NUMPAGES" }));
    }
    EXPECT_TRUE(blank(footer, StoryKind::Header));
    const auto records = jsonLines(tree.path("run.jsonl"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_GE(records[0]["emptied"].toObject()["footers"].toInt(), 1); // a story keeping its number counts

#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        return;
    const QString framed
        = tree.place(QStringLiteral("node-word-extractor/test07.doc"), QStringLiteral("in/framed.doc"));
    const QByteArray original = bytesOf(framed);
    // Its page numbers are in its footers: that pass saves nothing.
    const CliResult refused
        = RunCli({ "--footers", "--force", "--in-place", "--keep-page-numbers", framed }, tree.root());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("\"%1\" cannot keep its page numbers: a page number stands in a frame or text box.")
            .arg(framed)))
        << qPrintable(refused.err);
    EXPECT_EQ(bytesOf(framed), original);
#endif
}

// Over the whole real corpus, every format and fault in it, a dry run changes no byte.
TEST(CliRunOptions, DryRunOverTheWholeCorpusWritesNothing)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    QDirIterator it(QStringLiteral(CLERESTINE_CORPUS_DIR), QDir::Files, QDirIterator::Subdirectories);
    const QDir corpus(QStringLiteral(CLERESTINE_CORPUS_DIR));
    int copied = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        tree.place(corpus.relativeFilePath(file), QStringLiteral("corpus/") + corpus.relativeFilePath(file));
        ++copied;
    }
    ASSERT_GT(copied, 100);
    const QString out = tree.makeFolder(QStringLiteral("out"));
    const auto before = tree.snapshot();
    const QMap<QString, QFileInfo> times = [&] {
        QMap<QString, QFileInfo> infos;
        for (auto i = before.cbegin(); i != before.cend(); ++i)
            infos.insert(i.key(), QFileInfo(i.key()));
        return infos;
    }();
    for (const QStringList& mode : { QStringList { "--in-place", "--backup", ".orig" },
             QStringList { "--out", "out", "--keep-tree", "--report", "out/run.csv" } }) {
        const CliResult result = RunCli(QStringList { "--headers", "--footers", "--force", "--ext", "*", "--dry-run" }
                + mode + QStringList { "corpus" },
            tree.root());
        EXPECT_EQ(result.status, 1) << qPrintable(result.err); // the corpus holds damaged documents
        EXPECT_TRUE(result.out.contains(QStringLiteral("would be refused: "))) << qPrintable(result.out);
#ifdef CLERESTINE_HAVE_OFFICE
        // The older formats were opened and their stories listed, not just named.
        if (office::OfficeInstallation::find()) {
            const qsizetype at = result.out.indexOf(QStringLiteral("/HeaderFooterUnicode.doc: would be done -> "));
            ASSERT_GE(at, 0) << qPrintable(result.out);
            EXPECT_TRUE(result.out.mid(at)
                            .section(QLatin1Char('\n'), 1, 2)
                            .contains(QStringLiteral("  section 1 footer default: \"The footer, with Moli")))
                << qPrintable(result.out.mid(at, 400));
        }
#endif
        // No folder made, no lock file left; only the report asked for.
        const QStringList made = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(made.isEmpty() || made == QStringList { "run.csv" }) << qPrintable(made.join(' '));
        QFile::remove(QDir(out).filePath("run.csv"));
        EXPECT_EQ(tree.snapshot(), before);
        for (auto i = times.cbegin(); i != times.cend(); ++i)
            EXPECT_EQ(QFileInfo(i.key()).lastModified(), i.value().lastModified()) << qPrintable(i.key());
    }
}
}
