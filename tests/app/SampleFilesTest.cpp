/*
 * Tests how the window records the sample documents found in its application folder's Samples
 * subfolder and how the sample button adds them to the list. At start-up the window stores the
 * sample paths, sorted by name and joined by '|', under the Snapshot key, scrambled with
 * SampleListKey; the fixture reads it back with UnscrambleText. PushButton1 adds recorded samples
 * that still exist and are not yet listed, then asks through the scripted interaction whether to
 * open the folder. Further cases cover non-ASCII folder names, records left by earlier versions
 * and a list too long to store.
 */
#include "FormHarness.h"

#include "FileListModel.h"
#include "Settings.h"
#include "TestSettings.h"
#include "TextScramble.h"
#include "Windows1252.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
struct SampleFixture : testing::Test {
    FormHarness h;

    QString samples() const { return h.appFolder.path() + QStringLiteral("/Samples"); }
    QString sample(const QString& name) const { return samples() + QLatin1Char('/') + name; }
    void makeSamples(const QStringList& names) const
    {
        QDir().mkpath(samples());
        for (const QString& name : names) {
            QFile f(sample(name));
            // Opening for writing creates an empty file; its content does not matter here.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // Unscrambles the stored Snapshot with the same key the window used.
    QString recorded() const { return UnscrambleText(TestSettings::raw(QStringLiteral("Snapshot")), SampleListKey()); }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 1; i <= h.form->fileList()->EntryCount(); ++i)
            out << h.form->fileList()->EntryPath(i);
        return out;
    }
    void expectQuestion()
    {
        const auto q = h.ui.take();
        EXPECT_EQ(q.text,
            QStringLiteral("Would you like this software to open the folder where these sample files are "
                           "stored (so that you can view them before working with them)?"));
        EXPECT_EQ(q.buttons, UserInteraction::Buttons::YesNo);
        EXPECT_EQ(q.icon, UserInteraction::Icon::None);
        EXPECT_EQ(q.title, QStringLiteral("Clerestine"));
    }
};

TEST_F(SampleFixture, TheFirstStartRecordsTheSamplesScrambled)
{
    makeSamples({ QStringLiteral("b.doc"), QStringLiteral("a.doc"), QStringLiteral("c.doc") });
    h.start();
    const QString joined = QStringList { sample(QStringLiteral("a.doc")), sample(QStringLiteral("b.doc")),
        sample(QStringLiteral("c.doc")) }
                               .join(u'|');
    const QString stored = TestSettings::raw(QStringLiteral("Snapshot"));
    // The stored text has the joined list's exact length yet shows no name in clear, so scrambling
    // changes characters without adding or dropping any.
    EXPECT_EQ(stored.size(), joined.size());
    EXPECT_FALSE(stored.contains(QStringLiteral("a.doc")));
    EXPECT_EQ(recorded(), joined);
    EXPECT_FALSE(h.ui.hasPrompts());

    // Recorded once: a sample added later is never recorded.
    makeSamples({ QStringLiteral("d.doc") });
    h.start();
    EXPECT_EQ(recorded(), joined);
}

TEST_F(SampleFixture, WithoutSamplesTheRecordStaysEmptyAndIsMadeAgainAtTheNextStart)
{
    h.start();
    // With no Samples folder the key is still written, as an empty string.
    EXPECT_TRUE(TestSettings::has(QStringLiteral("Snapshot")));
    EXPECT_EQ(TestSettings::raw(QStringLiteral("Snapshot")), QString());
    h.ui.answer(UserInteraction::Answer::No);
    h.form->PushButton1->click(); // nothing to add, still asks
    expectQuestion();
    EXPECT_TRUE(entries().isEmpty());

    // An empty record is made again at each start: it stays empty while the folder is empty and
    // takes the file once one appears.
    makeSamples({});
    h.start();
    EXPECT_EQ(recorded(), QString());
    makeSamples({ QStringLiteral("late.docx") });
    h.start();
    EXPECT_EQ(recorded(), sample(QStringLiteral("late.docx")));
}

TEST_F(SampleFixture, LoadingAddsRecordedSamplesThatExistAndAreNotListed)
{
    makeSamples({ QStringLiteral("a.doc"), QStringLiteral("b.doc"), QStringLiteral("c.doc") });
    h.start();
    QFile::remove(sample(QStringLiteral("b.doc")));
    // C.doc differs from the recorded c.doc only in case.
    const QString upperC = samples() + QStringLiteral("/C.doc");
    h.form->fileList()->AppendPath(sample(QStringLiteral("a.doc")));
    h.form->fileList()->AppendPath(upperC);

    h.ui.answer(UserInteraction::Answer::No);
    h.form->PushButton1_Click();
    expectQuestion();
    // b.doc is gone and a.doc is already listed, so only c.doc is added; C.doc does not count as
    // c.doc.
    EXPECT_EQ(entries(), (QStringList { sample(QStringLiteral("a.doc")), upperC, sample(QStringLiteral("c.doc")) }));

    // Yes adds nothing more and asks to open the Samples folder, given with a trailing slash.
    h.ui.answer(UserInteraction::Answer::Yes);
    h.form->PushButton1_Click();
    expectQuestion();
    const auto opened = h.ui.take();
    EXPECT_EQ(opened.kind, ScriptedUserInteraction::Kind::OpenInDesktop);
    EXPECT_EQ(opened.text, samples() + QLatin1Char('/'));
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(SampleFixture, NamesWithAccentsAndSignsSurviveTheSettingsStore)
{
    const QString name = QStringLiteral("Résumé, €5; [draft] \"q\" 50%=½.docx");
    makeSamples({ name });
    h.start();
    h.ui.answer(UserInteraction::Answer::No);
    h.form->PushButton1_Click();
    expectQuestion();
    EXPECT_EQ(entries(), QStringList { sample(name) });

    // Whatever the scrambling makes of any code, the store gives it back.
    QString everyCode;
    // Every Windows-1252 code from 1 to 255 is turned into its character and the whole string is
    // written and read back through WriteSetting and ReadSetting.
    for (int code = 1; code <= 255; ++code) {
        const char32_t c = Windows1252::charOf(code);
        everyCode += QString::fromUcs4(&c, 1);
    }
    WriteSetting(QStringLiteral("Snapshot"), everyCode);
    EXPECT_EQ(ReadSetting(QStringLiteral("Snapshot"), QString()), everyCode);
}

TEST(SampleFiles, SamplesUnderAFolderOfAnyNameLoad)
{
    FormHarness h;
    struct Case {
        const char* name;
        QString install; // the application folder, under the test's own folder
        QString earlierRecord; // what an earlier version left in the store, with the folder as %1
        QStringList listed; // the sample names the button lists
    } cases[] = {
        { "Cyrillic, first start", QString::fromUtf8("/home/Иван/.local/lib/clerestine"), {}, { "a.docx", "b.docx" } },
        { "CJK and emoji", QString::fromUtf8("/文件/📁 apps/clerestine"), {}, { "a.docx", "b.docx" } },
        { "Latin accents", QString::fromUtf8("/home/Zoë/Bücher/clerestine"), {}, { "a.docx", "b.docx" } },
        // A record that lost the folder's name is made again...
        { "Cyrillic, lost by an earlier version", QString::fromUtf8("/home/Иван/.local/lib/clerestine"),
            QStringLiteral("%1/Samples/a.docx"), { "a.docx", "b.docx" } },
        // ...one that kept it is read as it stands.
        { "Latin accents, recorded by an earlier version", QString::fromUtf8("/home/Zoë/Bücher/clerestine"),
            QStringLiteral("%1/Samples/a.docx"), { "a.docx" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSettings::clear();
        // Each install path is nested under the scratch folder, so the non-ASCII names become real
        // directories.
        const QString folder = h.appFolder.path() + c.install;
        const QString samples = folder + QStringLiteral("/Samples");
        ASSERT_TRUE(QDir().mkpath(samples));
        for (const char* name : { "a.docx", "b.docx" }) {
            QFile f(samples + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (!c.earlierRecord.isEmpty()) {
            // Earlier versions scrambled Windows-1252 codes; a character the page lacks became "?".
            QString kept;
            for (const char32_t ch : c.earlierRecord.arg(folder).toUcs4())
                kept += Windows1252::codeOf(ch) < 0 ? QStringLiteral("?") : QString::fromUcs4(&ch, 1);
            // The scrambled record is stored before the window starts, so the start-up finds it
            // already made.
            WriteSetting(QStringLiteral("Snapshot"), ScrambleText(kept, SampleListKey()));
        }
        // The window is built directly because start() always uses the harness's own folder; the
        // draw returns 1 as there.
        h.form = std::make_unique<Form1>(Form1Environment { h.ui, folder, [] { return 1; } });
        h.ui.answer(UserInteraction::Answer::No);
        h.form->PushButton1_Click();
        h.ui.take();
        QStringList listed;
        for (int i = 1; i <= h.form->fileList()->EntryCount(); ++i)
            listed << h.form->fileList()->EntryPath(i);
        QStringList expected;
        for (const QString& name : c.listed)
            expected << samples + QLatin1Char('/') + name;
        // A record whose folder name turned into '?' names no existing file and is made again with
        // both samples; a kept record lists only a.docx.
        EXPECT_EQ(listed, expected);
        EXPECT_FALSE(h.ui.hasPrompts());
        h.form.reset();
    }
}

TEST_F(SampleFixture, AListTooLongToRecordIsReportedAtBothStartUpSteps)
{
    QStringList names;
    // 140 names of 239 characters each, zero-padded so they sort in order, give a joined list
    // longer than 33,000 characters.
    for (int i = 0; i < 140; ++i)
        names << QStringLiteral("%1-%2.docx").arg(i, 3, 10, QLatin1Char('0')).arg(QString(230, u'x'));
    makeSamples(names);
    h.start();
    // The overflow is reported twice, at start-up steps 106 and 124, each in an Application Error
    // box.
    for (int step : { 106, 124 }) {
        const auto report = h.ui.take();
        EXPECT_EQ(report.title, QStringLiteral("Application Error"));
        EXPECT_TRUE(report.text.startsWith(QStringLiteral("Overflow")));
        EXPECT_TRUE(report.text.contains(QStringLiteral("Form1.Form_Load at line %1\r").arg(step)))
            << report.text.toStdString();
    }
    EXPECT_FALSE(TestSettings::has(QStringLiteral("Snapshot")));
    EXPECT_EQ(h.form->windowTitle(), QStringLiteral("Clerestine")); // the start-up went on
}
}
