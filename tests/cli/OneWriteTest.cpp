// With both kinds asked, a document is written once, at the end of its footer pass: a footer pass
// that fails leaves the original exactly as it was, in place too, one worker or several.
#include "CliProcess.h"

#include "Document.h"
#include "DocxBuilder.h"

namespace {
using engine::StoryKind;

QString textOf(const QString& path, StoryKind kind)
{
    auto doc = engine::Document::open(QFile::encodeName(path).toStdString());
    QString text;
    for (const auto& ref : doc->shownStories(kind))
        text += QString::fromStdString(doc->storyText(ref));
    return text;
}

// A header that can be emptied; a footer whose part does not parse, which fails the footer pass.
void writeDocument(const QString& path, bool brokenFooter)
{
    DocxBuilder docx;
    const std::string header = docx.text('H', "Confidential");
    const std::string footer
        = brokenFooter ? docx.story('F', "<w:p><w:r><w:t>Page footer</w:t></w:r>") : docx.text('F', "Page footer");
    docx.section(DocxBuilder::sectionWith({ { 'H', "default", header }, { 'F', "default", footer } }));
    docx.write(QFile::encodeName(path).toStdString());
}

TEST(CliOneWrite, AFailingFooterPassLeavesTheOriginalAsItWas)
{
    struct Case {
        const char* what;
        QStringList options;
        bool brokenFooter;
        int status;
        bool changed;
    };
    const Case cases[] = {
        { "both kinds, footer fails, one worker", { "--headers", "--footers", "--jobs", "1" }, true, 1, false },
        { "both kinds, footer fails, workers", { "--headers", "--footers", "--jobs", "2" }, true, 1, false },
        { "headers alone are done", { "--headers", "--jobs", "1" }, true, 0, true },
        { "both kinds done, one worker", { "--headers", "--footers", "--jobs", "1" }, false, 0, true },
        { "both kinds done, workers", { "--headers", "--footers", "--jobs", "2" }, false, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.docx"));
        const QString other = dir.filePath(QStringLiteral("b.docx"));
        writeDocument(path, c.brokenFooter);
        writeDocument(other, false);
        const QByteArray before = bytesOf(path);

        const CliResult result
            = RunCli(QStringList { "--force", "--in-place" } + c.options + QStringList { path, other });
        EXPECT_EQ(result.status, c.status) << qPrintable(result.out + result.err);
        EXPECT_EQ(bytesOf(path) != before, c.changed);
        if (c.status != 0) {
            EXPECT_TRUE(result.out.contains(QStringLiteral("failed:  %1: ").arg(path))) << qPrintable(result.out);
        }
        if (c.changed) {
            EXPECT_EQ(textOf(path, StoryKind::Header), QString());
            if (!c.brokenFooter) {
                EXPECT_EQ(textOf(path, StoryKind::Footer).isEmpty(), c.options.contains(QStringLiteral("--footers")));
            }
        }
        // The other document is done whatever became of the first; nothing else is left behind.
        EXPECT_EQ(textOf(other, StoryKind::Header), QString());
        EXPECT_EQ(filesBelow(dir.path()), (QStringList { "a.docx", "b.docx" }));
    }
}

} // namespace
