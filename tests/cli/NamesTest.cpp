// Every name the file system holds is a document's name: bytes that are not UTF-8 and
// newlines, in file and folder names, found by a folder walk or named directly.
#include "CliProcess.h"

#include "Document.h"
#include "FileBytes.h"
#include "FileNameCodec.h"
#include "RealCorpus.h"
#include "TestFiles.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QJsonObject>
#include <QRegularExpression>

#include <filesystem>
#include <set>

namespace {
namespace fs = std::filesystem;

const QString kDocx = QStringLiteral("docx-rs/header_footer.docx");

// A temporary folder whose files are named by bytes, as the file system holds them.
class ByteTree {
public:
    std::string path(const std::string& relative) const { return m_dir.path().toStdString() + "/" + relative; }
    std::string place(const QString& corpusFile, const std::string& as) const
    {
        const fs::path target = path(as);
        fs::create_directories(target.parent_path());
        fs::copy_file((QStringLiteral(CLERESTINE_CORPUS_DIR "/") + corpusFile).toStdString(), target);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        return target;
    }
    void write(const std::string& as, const std::string& bytes) const
    {
        fs::create_directories(fs::path(path(as)).parent_path());
        FileBytes::write(path(as), bytes);
    }
    // The regular files beneath `relative`, by their path below it.
    std::set<std::string> files(const std::string& relative) const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(path(relative)))
            if (entry.is_regular_file())
                found.insert(fs::relative(entry.path(), path(relative)).string());
        return found;
    }

private:
    QTemporaryDir m_dir;
};

// Runs clerestine-cli in `folder` with arguments that are bytes: QProcess would pass them as
// UTF-8, so a shell script holding them runs it.
CliResult RunWithBytes(const ByteTree& tree, const std::vector<std::string>& arguments)
{
    QTemporaryDir scripts;
    std::string script = "cd '" + tree.path("") + "' && exec '" CLERESTINE_CLI "'";
    for (const std::string& argument : arguments) {
        std::string quoted;
        for (const char c : argument)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        script += " '" + quoted + "'";
    }
    const std::string file = scripts.filePath(QStringLiteral("run.sh")).toStdString();
    FileBytes::write(file, script + '\n');
    return RunCli({ QString::fromStdString(file) }, {}, QStringLiteral("/bin/sh"));
}

bool headersBlank(const std::string& path)
{
    auto doc = engine::Document::open(path);
    for (const auto& ref : doc->shownStories(engine::StoryKind::Header))
        if (!doc->storyText(ref).empty())
            return false;
    return true;
}

const std::string kLatin = "caf\xE9.docx";
const std::string kInLatinFolder = "sub\xE9/a.docx";
const std::string kInNewlineFolder = "new\nline/b\xFF.docx";

struct Walk {
    const char* name;
    bool keepTree;
    std::set<std::string> results;
};

class CliNamesWalk : public ::testing::TestWithParam<Walk> { };

TEST_P(CliNamesWalk, FindsEveryNameAndTheResultsKeepTheirBytes)
{
    CLERESTINE_REQUIRE_CORPUS();
    ByteTree tree;
    for (const std::string& name : { kLatin, kInLatinFolder, kInNewlineFolder })
        tree.place(kDocx, "in/" + name);
    tree.write("in/bad\xE9.docx", "PK\x03\x04 not a package"); // fails, by its name
    const std::string original = FileBytes::read(tree.path("in/" + kLatin));
    fs::create_directory(tree.path("out"));

    std::vector<std::string> arguments { "--headers", "--force", "--out", "out", "--report", "r\xE9.jsonl", "in" };
    if (GetParam().keepTree)
        arguments.push_back("--keep-tree");
    const CliResult result = RunWithBytes(tree, arguments);

    EXPECT_EQ(result.status, 1) << qPrintable(result.err);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("3 done, 1 failed, 0 skipped\n"))) << qPrintable(result.out);
    EXPECT_EQ(tree.files("out"), GetParam().results);
    for (const std::string& name : GetParam().results)
        EXPECT_TRUE(headersBlank(tree.path("out/" + name))) << name;
    EXPECT_EQ(FileBytes::read(tree.path("in/" + kLatin)), original);
    // Messages show each byte that is not UTF-8, and lose none.
    EXPECT_TRUE(result.err.contains(QStringLiteral("done: ") + QString::fromStdString(tree.path("in/caf\\xE9.docx"))))
        << qPrintable(result.err);
    EXPECT_TRUE(result.err.contains(QStringLiteral("bad\\xE9.docx"))) << qPrintable(result.err);
    EXPECT_TRUE(result.out.contains(QStringLiteral("bad\\xE9.docx"))) << qPrintable(result.out);
    const std::string report = FileBytes::read(tree.path("r\xE9.jsonl")); // named by the same bytes
    EXPECT_NE(report.find("sub\\\\xE9/a.docx"), std::string::npos) << report;
    EXPECT_TRUE(QString::fromUtf8(report).toUtf8() == QByteArray::fromStdString(report)) << "the report is UTF-8";
}

INSTANTIATE_TEST_SUITE_P(Outputs, CliNamesWalk,
    ::testing::Values(Walk { "Flat", false, { kLatin, "a.docx", "b\xFF.docx" } },
        Walk { "KeepTree", true, { kLatin, kInLatinFolder, kInNewlineFolder } }),
    [](const auto& info) { return std::string(info.param.name); });

// Named on the command line or in a --files-from list, a document or folder with such a name
// is found, and in place its result replaces it under the same bytes.
TEST(CliNames, NamedDirectlyTheyAreReplacedInPlace)
{
    CLERESTINE_REQUIRE_CORPUS();
    const std::vector<std::vector<std::string>> ways {
        { "in/" + kLatin, "in/new\nline" },
        { "--files-from", "list", "-0" },
    };
    for (const auto& way : ways) {
        ByteTree tree;
        for (const std::string& name : { kLatin, kInLatinFolder, kInNewlineFolder })
            tree.place(kDocx, "in/" + name);
        tree.write("list", std::string("in/" + kLatin + '\0' + "in/new\nline" + '\0'));
        const std::string untouched = FileBytes::read(tree.path("in/" + kInLatinFolder));

        std::vector<std::string> arguments { "--headers", "--force", "--in-place" };
        arguments.insert(arguments.end(), way.begin(), way.end());
        const CliResult result = RunWithBytes(tree, arguments);

        EXPECT_EQ(result.status, 0) << qPrintable(result.err);
        EXPECT_EQ(result.out, QStringLiteral("2 done, 0 failed, 0 skipped\n")) << qPrintable(result.err);
        EXPECT_EQ(tree.files("in"), (std::set<std::string> { kLatin, kInLatinFolder, kInNewlineFolder }));
        EXPECT_TRUE(headersBlank(tree.path("in/" + kLatin)));
        EXPECT_TRUE(headersBlank(tree.path("in/" + kInNewlineFolder)));
        EXPECT_EQ(FileBytes::read(tree.path("in/" + kInLatinFolder)), untouched);
    }
}

// Each name stays on one line in the log, and reads apart in the report: a line break does not
// start a line of its own, a terminal's escape character is shown, not obeyed, and a byte that is
// not UTF-8 (\xE9) and a name literally spelt with a backslash differ.
TEST(CliNames, LogLinesAndReportsTellEveryNameApartOnOneLine)
{
    CLERESTINE_REQUIRE_CORPUS();
    ByteTree tree;
    const std::vector<std::string> names { "caf\xE9.docx", "caf\\xE9.docx", "two\nlines.docx", "red\x1B[31m.docx" };
    for (const std::string& name : names)
        tree.place(kDocx, "in/" + name);

    const QString in = QString::fromStdString(tree.path("in/"));
    const QStringList shown { in + QStringLiteral("caf\\xE9.docx"), in + QStringLiteral("caf\\\\xE9.docx"),
        in + QStringLiteral("two\\nlines.docx"), in + QStringLiteral("red\\x1B[31m.docx") };
    for (const char* jobs : { "1", "2" }) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        fs::remove_all(tree.path("out"));
        fs::create_directory(tree.path("out"));
        const CliResult result = RunWithBytes(
            tree, { "--headers", "--force", "--jobs", jobs, "--out", "out", "--report", "r.jsonl", "in" });

        EXPECT_EQ(result.status, 0) << qPrintable(result.err);
        QStringList lines = result.err.split(QLatin1Char('\n'));
        lines.removeAll(QString());
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("answered Yes (--force)")); });
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QStringLiteral("clerestine-cli: "))) << "a line cut off: " << qPrintable(line);
        for (const QString& name : shown)
            EXPECT_EQ(lines
                          .filter(QRegularExpression(
                              QStringLiteral("\\] done: ") + QRegularExpression::escape(name) + QLatin1Char('$')))
                          .size(),
                1)
                << qPrintable(name) << '\n'
                << qPrintable(result.err);
        EXPECT_FALSE(result.err.contains(QChar(0x1B)));

        QStringList reported;
        for (const QJsonObject& record : jsonLines(FileNameCodec::decode(tree.path("r.jsonl"))))
            reported << record.value(QStringLiteral("input")).toString();
        reported.sort();
        QStringList expected = shown;
        expected.sort();
        EXPECT_EQ(reported, expected);
    }
}

// The workers of --jobs take the run's request as it was given: an output folder and a backup
// suffix whose bytes are not UTF-8 reach them unchanged.
TEST(CliNames, WorkersTakeTheRequestByteForByte)
{
    CLERESTINE_REQUIRE_CORPUS();
    ByteTree tree;
    const std::set<std::string> names { "a.docx", "b.docx", "c.docx" };
    for (const std::string& name : names)
        tree.place(kDocx, "in/" + name);
    const std::string original = FileBytes::read(tree.path("in/a.docx"));
    fs::create_directory(tree.path("out\xE9"));

    CliResult result = RunWithBytes(tree, { "--headers", "--force", "--jobs", "2", "--out", "out\xE9", "in" });
    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("3 done, 0 failed, 0 skipped\n")) << qPrintable(result.err);
    EXPECT_EQ(tree.files("out\xE9"), names);

    result = RunWithBytes(tree, { "--headers", "--force", "--jobs", "2", "--in-place", "--backup", ".b\xE9", "in" });
    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("3 done, 0 failed, 0 skipped\n")) << qPrintable(result.err);
    std::set<std::string> withBackups = names;
    for (const std::string& name : names) {
        withBackups.insert(name + ".b\xE9");
        EXPECT_TRUE(headersBlank(tree.path("in/" + name))) << name;
        EXPECT_EQ(FileBytes::read(tree.path("in/" + name + ".b\xE9")), original) << name;
    }
    EXPECT_EQ(tree.files("in"), withBackups);
}

TEST(CliNames, ALegacyDocumentSoNamedGoesThroughLibreOffice)
{
#ifdef CLERESTINE_HAVE_OFFICE
    CLERESTINE_REQUIRE_CORPUS();
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    ByteTree tree;
    const std::string name = "d\xE9\n.doc";
    tree.place(QStringLiteral("poi/DiffFirstPageHeadFoot.doc"), name);
    const std::string before = FileBytes::read(tree.path(name));

    const CliResult result
        = RunWithBytes(tree, { "--headers", "--force", "--engine", "libreoffice", "--in-place", name });

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("1 done, 0 failed, 0 skipped\n")) << qPrintable(result.err);
    EXPECT_EQ(tree.files(""), std::set<std::string> { name });
    const std::string after = FileBytes::read(tree.path(name));
    EXPECT_NE(after, before);
    EXPECT_EQ(after.rfind("\xD0\xCF\x11\xE0", 0), 0u) << "still a Word 97-2003 document";
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

} // namespace
