// RTF documents are edited by our own engine, with no LibreOffice: the real run and the dry run
// agree on what is emptied, only the header and footer groups change, and what the engine
// declines goes to LibreOffice with a note naming the reason.
#include "CliProcess.h"

#include "RtfDocument.h"
#include "TestFiles.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

#include <QJsonObject>

namespace {

using engine::StoryKind;
using engine::StorySlot;

// Two sections with facing pages: the first with a title page, its own first-page header and
// footer, even and odd headers and a footer with a PAGE field; the second showing the first's.
const char kLetter[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\facingp\n"
                       "\\sectd \\titlepg\\headery708\\footery708 "
                       "{\\headerf \\pard\\plain HEADFIRST\\par}{\\footerf \\pard\\plain FOOTFIRST\\par}"
                       "{\\headerl \\pard\\plain HEADEVEN\\par}{\\headerr \\pard\\plain HEADODD\\par}"
                       "{\\footer \\pard\\plain Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\n"
                       "\\pard\\plain BODYONE\\par\\page BODYTWO\\par\\sect \\sectd \\headery708\\footery708 "
                       "\\pard\\plain BODYTHREE\\par}\n";

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The report's one record.
QJsonObject record(const QString& report)
{
    const auto records = jsonLines(report);
    EXPECT_EQ(records.size(), 1u) << qPrintable(report);
    return records.empty() ? QJsonObject() : records.front();
}

TEST(CliRtf, EditedByOurEngineAsTheDryRunSays)
{
    CorpusTree tree;
    const QString letter = tree.path(QStringLiteral("letter.rtf"));
    write(letter, kLetter);
    const QStringList arguments { "--headers", "--footers", "--force", "--jobs", "1", "--in-place", "--report" };

    const CliResult dry = RunCli(arguments + QStringList { "dry.jsonl", "--dry-run", letter }, tree.root());
    EXPECT_EQ(dry.status, 0) << qPrintable(dry.out) << qPrintable(dry.err);
    EXPECT_EQ(bytesOf(letter), QByteArray(kLetter));
    for (const char* line : { "  section 1 header first: \"HEADFIRST\"\n", "  section 1 header even: \"HEADEVEN\"\n",
             "  section 1 header default: \"HEADODD\"\n", "  section 1 footer default: \"Page 1\", field PAGE\n",
             "  section 2 footer default: \"Page 1\", field PAGE\n", "  section 2 footer even: blank\n",
             "  note: an RTF document, edited by Clerestine's own engine\n" })
        EXPECT_TRUE(dry.out.contains(QLatin1String(line))) << line << "\n" << qPrintable(dry.out);

    const CliResult real = RunCli(arguments + QStringList { "real.jsonl", letter }, tree.root());
    EXPECT_EQ(real.status, 0) << qPrintable(real.out) << qPrintable(real.err);
    const QJsonObject wouldDo = record(tree.path("dry.jsonl")), done = record(tree.path("real.jsonl"));
    EXPECT_EQ(wouldDo["outcome"].toString(), QStringLiteral("would-do"));
    EXPECT_EQ(done["outcome"].toString(), QStringLiteral("done"));
    EXPECT_EQ(wouldDo["emptied"], done["emptied"]);
    EXPECT_EQ(done["emptied"].toObject()["header_even"].toInt(), 2);

    // Every story shown is empty; the body and everything outside the groups is as it was.
    const auto result = rtf::RtfDocument::open(QFile::encodeName(letter).toStdString());
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : result->shownStories(kind))
            EXPECT_EQ(result->storyText(ref), "") << ref.section << " " << static_cast<int>(ref.slot);
    QByteArray expected(kLetter);
    for (const char* text : { "HEADFIRST", "FOOTFIRST", "HEADEVEN", "HEADODD" })
        expected.replace(QByteArray("\\pard\\plain ") + text + "\\par", "\\pard\\plain \\par");
    expected.replace("\\pard\\plain Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par", "\\pard\\plain \\par");
    EXPECT_EQ(bytesOf(letter), expected);
}

TEST(CliRtf, FirstPageOnlyKeepsWhatPageOneShowedOfTheOtherKind)
{
    CorpusTree tree;
    const QString letter = tree.path(QStringLiteral("letter.rtf"));
    // Without a title page: page 1 shows the odd-page header and the footer.
    QByteArray input(kLetter);
    input.replace("\\sectd \\titlepg", "\\sectd ");
    write(letter, input);
    const CliResult run = RunCli({ "--footers", "--first-page-only", "--force", "--jobs", "1", "--in-place", letter });
    EXPECT_EQ(run.status, 0) << qPrintable(run.out) << qPrintable(run.err);
    const auto result = rtf::RtfDocument::open(QFile::encodeName(letter).toStdString());
    EXPECT_TRUE(result->differentFirstPage(0));
    EXPECT_FALSE(result->differentFirstPage(1));
    EXPECT_EQ(result->storyText({ 0, StoryKind::Footer, StorySlot::First }), "");
    EXPECT_EQ(result->storyText({ 0, StoryKind::Header, StorySlot::First }), "HEADODD");
    EXPECT_EQ(result->storyText({ 0, StoryKind::Footer, StorySlot::Default }), "Page 1");
}

TEST(CliRtf, ACutShortFileFailsByNameAndStays)
{
    CorpusTree tree;
    const QString cut = tree.path(QStringLiteral("cut.rtf"));
    const QByteArray input = QByteArray(kLetter).chopped(2);
    write(cut, input);
    for (const bool dryRun : { false, true }) {
        QStringList arguments { "--headers", "--force", "--jobs", "1", "--in-place", cut };
        if (dryRun)
            arguments << "--dry-run";
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out.contains(
            QStringLiteral("\"%1\" is a damaged Word document (its groups are not all closed").arg(cut)))
            << qPrintable(result.out);
        EXPECT_FALSE(result.out.contains(QStringLiteral("LibreOffice"))) << qPrintable(result.out);
        EXPECT_EQ(bytesOf(cut), input);
    }
}

// A second section without \sectd would take a title page given to the first: our engine hands
// the document to LibreOffice, which cannot write a new first page in RTF either.
TEST(CliRtf, WhatOurEngineDeclinesGoesToLibreOfficeWithANote)
{
#ifdef CLERESTINE_HAVE_OFFICE
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    CorpusTree tree;
    const QString carried = tree.path(QStringLiteral("carried.rtf"));
    const QByteArray input = "{\\rtf1\\ansi \\sectd {\\header \\pard HEADONE\\par}\\pard one\\par\\sect "
                             "\\pard two\\par}";
    write(carried, input);
    const QString declined = QStringLiteral("\"%1\" cannot be edited by Clerestine's own engine (a first page of its "
                                            "own in section 1 would be section 2's too")
                                 .arg(carried);
    const CliResult dry = RunCli({ "--headers", "--first-page-only", "--force", "--in-place", "--dry-run", carried });
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Clerestine's own engine declines it (") + declined))
        << qPrintable(dry.out);
    const CliResult real
        = RunCli({ "--headers", "--first-page-only", "--force", "--jobs", "1", "--in-place", carried });
    EXPECT_EQ(real.status, 1) << qPrintable(real.out);
    EXPECT_TRUE(real.out.contains(QStringLiteral("note:    %1: %2").arg(carried, declined))) << qPrintable(real.out);
    EXPECT_TRUE(real.out.contains(QStringLiteral("LibreOffice saves it instead, rewriting the whole file.")))
        << qPrintable(real.out);
    EXPECT_TRUE(real.out.contains(QStringLiteral("LibreOffice cannot save one in RTF"))) << qPrintable(real.out);
    EXPECT_EQ(bytesOf(carried), input);
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}

} // namespace
