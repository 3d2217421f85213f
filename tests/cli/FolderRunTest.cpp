/*
 * Runs clerestine-cli over copies of corpus documents and checks the results by opening them with
 * engine::Document. It checks which stories are left blank, which files appear in the output
 * folder, the summary on standard output, the progress lines on standard error and the exit
 * status. Each test copies what it needs into a CorpusTree, so the corpus is only read. Most tests
 * compare content hashes to show which files a run did or did not write.
 */
#include "CliProcess.h"

#include "Document.h"
#include "RealCorpus.h"
#include "TemporaryName.h"

#include <sys/stat.h>

namespace {
using engine::StoryKind;

// Collects the text of every story of that kind the document shows, in shownStories order. The
// path goes through QFile::encodeName so that the engine gets the name as the file system spells
// it.
std::vector<std::string> shown(const QString& path, StoryKind kind)
{
    auto doc = engine::Document::open(QFile::encodeName(path).toStdString());
    std::vector<std::string> texts;
    for (const auto& ref : doc->shownStories(kind))
        texts.push_back(doc->storyText(ref));
    return texts;
}

// True when every shown story of the kind is empty, and also when the document shows none.
bool blank(const QString& path, StoryKind kind)
{
    for (const auto& text : shown(path, kind))
        if (!text.empty())
            return false;
    return true;
}

// Names of the plain files directly in the folder, hidden ones included, sorted by name, so
// leftover temporaries show up in comparisons.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Normal runs pass --force: a word processor another test (or the user) happens to run
// must not turn them into declined runs.
TEST(CliFolderRun, ResultsGoToTheOutputFolderInWalkOrderAndTheOriginalsStay)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    tree.place(QStringLiteral("node-word-extractor/test15.docx"), QStringLiteral("in/a.docx"));
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/sub/b.docx"));
    tree.place(QStringLiteral("poi/60316b.dotx"), QStringLiteral("in/sub/deep/t.dotx"));
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/~$a.docx")); // a lock file
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/sub/.hidden.docx")); // attributes 34
    // notes.txt holds a real document but is passed over for its extension, while t.dotx is taken;
    // with the lock and hidden copies left out, three of the six files are processed.
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/notes.txt"));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    // After the run the results are removed from a second snapshot, and what remains must equal
    // this one: the run wrote nothing but its results.
    const auto before = tree.snapshot();

    // Relative paths, and a document named again beside its folder: listed once.
    const CliResult result
        = RunCli({ "--headers", "--footers", "--force", "--out", "out", "in", "in/a.docx" }, tree.root());

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("3 done, 0 failed, 0 skipped\n"));
    // Results keep their names but all land directly in out, whatever subfolder they came from.
    EXPECT_EQ(filesIn(out), (QStringList { "a.docx", "b.docx", "t.dotx" }));
    for (const QString& name : filesIn(out)) {
        EXPECT_TRUE(blank(QDir(out).filePath(name), StoryKind::Header)) << qPrintable(name);
        EXPECT_TRUE(blank(QDir(out).filePath(name), StoryKind::Footer)) << qPrintable(name);
    }
    auto after = tree.snapshot();
    for (const QString& name : filesIn(out))
        after.remove(QDir(out).filePath(name));
    EXPECT_EQ(after, before);
    // The progress lines follow walk order: a.docx, then the subfolder's b.docx, then the deeper
    // t.dotx, then Done.
    const QString lines = QStringLiteral("clerestine-cli: [1/3] done: %1\nclerestine-cli: [2/3] done: %2\n"
                                         "clerestine-cli: [3/3] done: %3\nclerestine-cli: Done.\n")
                              .arg(tree.path("in/a.docx"), tree.path("in/sub/b.docx"), tree.path("in/sub/deep/t.dotx"));
    // A word processor that some other program runs meanwhile adds the forced question's line.
    QStringList err = result.err.split(QLatin1Char('\n'));
    // Only those lines are dropped, so any other unexpected line still fails the comparison.
    err.removeIf([](const QString& line) { return line.contains(QStringLiteral("answered Yes (--force)")); });
    EXPECT_EQ(err.join(QLatin1Char('\n')), lines);
}

TEST(CliFolderRun, InPlaceReplacesEachDocumentWithItsResult)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    // One document is found by walking a folder; the other is named directly from a different
    // folder. Both are rewritten in place.
    const QString walked = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/h.docx"));
    const QString named = tree.place(QStringLiteral("docx4j/sections_multiple.docx"), QStringLiteral("other/x.docx"));
    // Read before the run: the texts that the kept header and footer must still hold afterwards.
    const auto headers = shown(walked, StoryKind::Header);
    const auto footers = shown(walked, StoryKind::Footer);
    const QByteArray namedBefore = CorpusTree::hash(named);

    const CliResult result
        = RunCli({ "--footers", "--first-page-only", "--in-place", "--force", tree.path("in"), named });

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("2 done, 0 failed, 0 skipped\n"));
    auto doc = engine::Document::open(QFile::encodeName(walked).toStdString());
    using engine::StorySlot;
    // With --first-page-only only the first-page footer of section 0 is emptied; the first-page
    // setting, the first-page header and the default footer stay as they were.
    EXPECT_TRUE(doc->differentFirstPage(0));
    EXPECT_EQ(doc->storyText({ 0, StoryKind::Footer, StorySlot::First }), "");
    EXPECT_EQ(doc->storyText({ 0, StoryKind::Header, StorySlot::First }), headers.at(0));
    EXPECT_EQ(doc->storyText({ 0, StoryKind::Footer, StorySlot::Default }), footers.at(0));
    // Of the named document, the test checks only that its bytes changed.
    EXPECT_NE(CorpusTree::hash(named), namedBefore);
    EXPECT_EQ(filesIn(tree.path("in")), QStringList { "h.docx" }); // no temporary file left
    EXPECT_EQ(filesIn(tree.path("other")), QStringList { "x.docx" });
}

TEST(CliFolderRun, ADamagedDocumentFailsByNameAndTheGoodOnesAreDone)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString broken
        = tree.place(QStringLiteral("Aspose.Words-for-.NET/Corrupted document.docx"), QStringLiteral("in/broken.docx"));
    tree.place(QStringLiteral("node-word-extractor/test15.docx"), QStringLiteral("in/good1.docx"));
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/good2.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));

    const CliResult result = RunCli({ "--headers", "--footers", "--force", "--out", out, tree.path("in") });

    // One failed document makes the status 1 even though the other two were done.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("2 done, 1 failed, 0 skipped\nfailed:  %1: ").arg(broken)))
        << qPrintable(result.out);
    // Exactly two lines, the counts and the one failed entry, so the good documents get no summary
    // line.
    EXPECT_EQ(result.out.count(QLatin1Char('\n')), 2) << qPrintable(result.out);
    EXPECT_EQ(filesIn(out), (QStringList { "good1.docx", "good2.docx" }));
    // The damaged copy comes first in walk order. It appears on standard error both as the
    // engine's report, naming the document and procedure, and as the progress line [1/3].
    EXPECT_TRUE(result.err.contains(QStringLiteral("clerestine-cli: %1: ").arg(broken)));
    EXPECT_TRUE(result.err.contains(QStringLiteral("[in Halvexa2021/08/31.Word1.ClearHeaderFromFile at line 102]\n")));
    EXPECT_TRUE(result.err.contains(QStringLiteral("[1/3] failed: %1\n").arg(broken)));
    EXPECT_TRUE(result.err.contains(QStringLiteral("[3/3] done: %1\n").arg(tree.path("in/good2.docx"))));
}

// Results are saved under the document's own name: a second document of that name would
// replace the first one's result, or the first document itself, so it is left alone.
TEST(CliFolderRun, ADocumentWhoseResultWouldReplaceAnotherIsSkipped)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString first = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a.docx"));
    const QString second = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/sub/a.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    const QByteArray secondBefore = CorpusTree::hash(second);
    struct Case {
        QString outFolder;
        QString reason;
    };
    // A second way into the documents' folder, which only the folder's identity tells (root only).
    const QString mounted = tree.makeFolder(QStringLiteral("mounted"));
    // When the bind mount cannot be made, the mounted case is left out below rather than failed.
    const bool bound = QProcess::execute(QStringLiteral("mount"), { "--bind", tree.path("in"), mounted }) == 0;
    // Unmount runs when the test's scope ends, however the test ends, so the bind mount never
    // outlives it.
    const struct Unmount {
        bool bound;
        QString folder;
        ~Unmount()
        {
            if (bound)
                QProcess::execute(QStringLiteral("umount"), { folder });
        }
    } unmount { bound, mounted };
    // Three output folders. In out, in/sub/a.docx would overwrite the result of in/a.docx. In in
    // itself, it would overwrite in/a.docx. The bind mount reaches in/a.docx under another path,
    // and the run must still see it as the same file. In walk order in/a.docx comes first, so the
    // second document is the one skipped.
    const Case cases[] = {
        { out,
            QStringLiteral("its result %1 would replace the result of %2").arg(QDir(out).filePath("a.docx"), first) },
        { tree.path("in"), QStringLiteral("its result %1 would replace the listed document %1").arg(first) },
        { mounted,
            QStringLiteral("its result %1 would replace the listed document %2")
                .arg(QDir(mounted).filePath("a.docx"), first) },
    };
    for (const Case& c : cases) {
        if (c.outFolder == mounted && !bound)
            continue;
        SCOPED_TRACE(c.outFolder.toStdString());
        const CliResult result = RunCli({ "--headers", "--force", "--out", c.outFolder, tree.path("in") });
        EXPECT_EQ(result.status, 1) << qPrintable(c.outFolder);
        EXPECT_EQ(result.out, QStringLiteral("1 done, 0 failed, 1 skipped\nskipped: %1: %2\n").arg(second, c.reason));
        EXPECT_TRUE(
            result.err.contains(QStringLiteral("clerestine-cli: %1: %1 was skipped: %2.\n").arg(second, c.reason)))
            << qPrintable(result.err);
        // With in as the output folder this result is in/a.docx itself, rewritten in place.
        EXPECT_TRUE(blank(QDir(c.outFolder).filePath("a.docx"), StoryKind::Header));
        EXPECT_EQ(CorpusTree::hash(second), secondBefore);
    }
    // After all three runs, out holds only the first document's result.
    EXPECT_EQ(filesIn(out), QStringList { "a.docx" });
}

TEST(CliFolderRun, TheExtensionChoosesTheFilesAndNoneFoundIsNotSuccess)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/a.docx"));
    const QString text = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/b.TXT"));
    QFile(text).resize(10); // now no Word document at all
    const QString out = tree.makeFolder(QStringLiteral("out"));

    // "--ext txt" picks b.TXT despite the case of its extension; the cut-short file then fails
    // rather than being skipped.
    CliResult result = RunCli({ "--headers", "--force", "--out", out, "--ext", "txt", tree.path("in") });
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("0 done, 1 failed, 0 skipped\nfailed:  %1: ").arg(text)))
        << qPrintable(result.out);
    EXPECT_TRUE(filesIn(out).isEmpty());

    // With no file matching, the run is no success either: status 1, a line naming the pattern
    // used, and nothing written.
    result = RunCli({ "--headers", "--force", "--out", out, "--ext", "odt", tree.path("in") });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, QStringLiteral("No documents found (in folders, names matching \"*.odt\")\n"));
    EXPECT_EQ(result.err, QStringLiteral("clerestine-cli: No files added.\n"));
    EXPECT_TRUE(filesIn(out).isEmpty());
}

// A document that fails is reported once, and the footer pass never works on a file this run did
// not save: not on a same-named file already in the output folder, not on the original again.
TEST(CliFolderRun, AFailedDocumentIsReportedOnceAndNoOtherFileChanges)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString broken
        = tree.place(QStringLiteral("Aspose.Words-for-.NET/Corrupted document.docx"), QStringLiteral("in/x.docx"));
    const QString unrelated = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("out/x.docx"));
    const QByteArray unrelatedBefore = CorpusTree::hash(unrelated);
    const QByteArray brokenBefore = CorpusTree::hash(broken);

    // The same broken document is run once into out and once in place; neither run may touch the
    // unrelated out/x.docx or the original.
    for (const QStringList& where : { QStringList { "--out", tree.path("out") }, QStringList { "--in-place" } }) {
        const CliResult result
            = RunCli(QStringList { "--headers", "--footers", "--force" } + where + QStringList { broken });
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out.startsWith(QStringLiteral("0 done, 1 failed, 0 skipped\n"))) << qPrintable(result.out);
        // Exactly one procedure report appears on standard error, though both headers and footers
        // were asked for.
        EXPECT_EQ(result.err.count(QStringLiteral("[in Halvexa")), 1) << qPrintable(result.err);
        EXPECT_EQ(CorpusTree::hash(unrelated), unrelatedBefore);
        EXPECT_EQ(CorpusTree::hash(broken), brokenBefore);
    }
    // The unrelated file still shows a non-empty header after both runs.
    EXPECT_FALSE(blank(unrelated, StoryKind::Header));
}

TEST(CliFolderRun, ALinkLeadsToItsDocumentWhichIsTakenOnce)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString report = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/report.docx"));
    const QString link = tree.path("in/a-link.docx");
    ASSERT_TRUE(QFile::link(report, link));

    const CliResult result = RunCli({ "--headers", "--in-place", "--force", tree.path("in"), link });

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("1 done, 0 failed, 0 skipped\n"));
    // Saving in place rewrites the target, not the link: the link still points to report.docx,
    // which has lost its headers.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), report);
    EXPECT_TRUE(blank(report, StoryKind::Header));
}

// Under a file-size limit the large document fails by name (EFBIG) and the run goes on to its
// summary, instead of the whole command dying of SIGXFSZ.
TEST(CliFolderRun, AFileSizeLimitFailsTheLargeDocumentOnly)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString big = tree.place(QStringLiteral("Open-XML-SDK/Strict01.docx"), QStringLiteral("in/big.docx"));
    tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("in/small.docx"));
    const QString out = tree.makeFolder(QStringLiteral("out"));
    // Runs clerestine-cli through /bin/sh so that "ulimit -f 100" limits file size for that
    // process alone. $0 is the program path given right after the script, and "$@" the arguments
    // after it.
    const CliResult result = RunCli({ "-c", "ulimit -f 100; exec \"$0\" \"$@\"", QStringLiteral(CLERESTINE_CLI),
                                        "--headers", "--force", "--out", out, tree.path("in") },
        {}, QStringLiteral("/bin/sh"));
    EXPECT_EQ(result.status, 1) << qPrintable(result.err);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("1 done, 1 failed, 0 skipped\nfailed:  %1: ").arg(big)))
        << qPrintable(result.out);
    // The failure reason is the system's text for EFBIG.
    EXPECT_TRUE(result.out.contains(QStringLiteral("File too large"))) << qPrintable(result.out);
    // small.docx fits under the limit, and its result is saved.
    EXPECT_EQ(filesIn(out), QStringList { "small.docx" });
}

// The clean-up of killed saves before a save into a folder removes a temporary of ours that
// nobody holds, and never a user's file that only looks like one.
TEST(CliFolderRun, OnlyALeftoverThatProvesOursIsCleanedUp)
{
    CLERESTINE_REQUIRE_CORPUS();
    CorpusTree tree;
    const QString doc = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a.docx"));
    // ASSERT_TRUE inside the lambda returns only from the lambda, so a failed open skips just that
    // one write.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(tree.path(QStringLiteral("in/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A name that only looks like one of the program's temporaries, holding a user's notes, which
    // must survive.
    write(QStringLiteral(".clerestine-0badcafe.tmp"), "my notes");
    write(QStringLiteral("leftover"), "what a killed save left");
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(tree.path(QStringLiteral("in/leftover"))).constData(), &st), 0);
    const QString sealed = QString::fromStdString(engine::TemporaryName::make("", st.st_ino));
    // The leftover is renamed to the name TemporaryName::make builds from its inode number, read
    // by stat before the rename; the rename keeps the inode, so name and file still match.
    ASSERT_TRUE(QFile::rename(tree.path(QStringLiteral("in/leftover")), tree.path(QStringLiteral("in/") + sealed)));

    const CliResult result = RunCli({ "--headers", "--force", "--in-place", doc }, tree.root());

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    // Only the look-alike and the document remain: the sealed leftover was removed, and the
    // look-alike's hash proves its content unchanged.
    EXPECT_EQ(filesIn(tree.path(QStringLiteral("in"))), (QStringList { ".clerestine-0badcafe.tmp", "a.docx" }));
    EXPECT_EQ(CorpusTree::hash(tree.path(QStringLiteral("in/.clerestine-0badcafe.tmp"))),
        QCryptographicHash::hash("my notes", QCryptographicHash::Sha256));
}

} // namespace
