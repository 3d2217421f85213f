#include "CliProcess.h"
#include "RealCorpus.h"

#include "RunningWordProcessor.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeInstallation.h"
#endif

namespace {
// Another Clerestine's private LibreOffice is nobody's word processor: runs side by side on
// legacy documents go through without --force.
TEST(CliFolderRun, TwoRunsOnLegacyDocumentsAtOnceDoNotRefuseEachOther)
{
#ifdef CLERESTINE_HAVE_OFFICE
    CLERESTINE_REQUIRE_CORPUS();
    if (!office::OfficeInstallation::find())
        GTEST_SKIP() << "LibreOffice is not installed";
    // A word processor the user runs would rightly stop both runs.
    if (const auto running = RunningWordProcessor::find())
        GTEST_SKIP() << qPrintable(running->program()) << " runs on this machine";
    CorpusTree tree;
    for (const char* folder : { "a", "b" })
        for (const char* name : { "1.doc", "2.doc", "3.doc" })
            tree.place(QStringLiteral("poi/HeaderFooterUnicode.doc"), QStringLiteral("%1/%2").arg(folder, name));
    QProcess first, second;
    for (QProcess* p : { &first, &second })
        p->setProgram(QStringLiteral(CLERESTINE_CLI));
    first.setArguments({ "--headers", "--in-place", tree.path("a") });
    second.setArguments({ "--headers", "--in-place", tree.path("b") });
    first.setReadChannel(QProcess::StandardError);
    first.start();
    // The second starts once the first's LibreOffice has done a document and still runs.
    QByteArray firstErr;
    while (!firstErr.contains("[1/3]") && first.waitForReadyRead(120000))
        firstErr += first.readAllStandardError();
    ASSERT_TRUE(firstErr.contains("[1/3]")) << firstErr.constData();
    second.start();
    ASSERT_TRUE(second.waitForFinished(180000));
    ASSERT_TRUE(first.waitForFinished(180000));
    firstErr += first.readAllStandardError();
    EXPECT_EQ(first.exitCode(), 0) << firstErr.constData() << first.readAllStandardOutput().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData()
                                    << second.readAllStandardOutput().constData();
#else
    GTEST_SKIP() << "built without LibreOffice";
#endif
}
}
