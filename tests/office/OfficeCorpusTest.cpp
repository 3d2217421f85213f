// Every legacy document of the corpus through "Word.Application": the real ones lose every
// header and footer on every page and keep their format and their sections; the ones LibreOffice
// cannot serve or cannot write back with as many sections fail with a message that names the file.
#include "EngineWordApplication.h"
#include "Failure.h"
#include "OfficeConnection.h"
#include "OfficePages.h"
#include "OfficeWordApplication.h"
#include "RealCorpus.h"
#include "RoutingWordApplication.h"
#include "TestFiles.h"
#include "WordBinarySections.h"
#include "WordDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

struct Entry {
    QString file;
    bool hasHeaders; // the manifest's has_hf is "yes"
    bool odd; // the manifest's has_hf is "n/a": not a Word 97 or later document
    QStringList samples; // header and footer texts the manifest quotes
};

std::vector<Entry> legacyEntries()
{
    std::vector<Entry> entries;
    QFile manifest(kCorpus + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return entries;
    QTextStream in(&manifest);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        if (cells.size() < 13 || !cells[0].endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive))
            continue;
        QStringList samples;
        for (const QString& sample : cells[12].split(QStringLiteral(" | "), Qt::SkipEmptyParts))
            if (sample.trimmed().size() >= 8)
                samples << sample.trimmed().left(24);
        entries.push_back({ cells[0], cells[10] == QLatin1String("yes"), cells[10] == QLatin1String("n/a"), samples });
    }
    return entries;
}

// LibreOffice 7.4 without its user interface files (Debian's -nogui packages) aborts on these:
// Writer builds a control for them from a .ui file it lacks. They may fail, by name, only so.
const QStringList kAbortsLibreOffice { QStringLiteral("poi/test-fields.doc"),
    QStringLiteral("tika/testWORD_2006ml.doc") };

// How often the body says it: headers and footers left out, as LibreOffice's text export does.
int inBody(const QString& document, const QString& sample, const QTemporaryDir& dir)
{
    const QString text = dir.filePath(QStringLiteral("body.txt"));
    OfficePages::convert(document, text, QStringLiteral("Text (encoded)"));
    return QString::fromUtf8(bytesOf(text)).count(sample);
}

void clearAll(WordDocument& document, int seekView)
{
    document.SetSeekView(seekView);
    for (int pass = 0; pass < 1000; ++pass) {
        document.SelectionWholeStory();
        document.SelectionDelete();
        try {
            document.NextHeaderFooter();
        } catch (const Failure&) {
            break;
        }
    }
    document.SetSeekView(WordDocument::SeekMainDocument);
}

TEST(OfficeCorpus, EveryLegacyDocumentIsClearedOrRefusedByName)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (const auto missing = OfficePages::missingTools())
        GTEST_SKIP() << missing->toStdString();
    const auto entries = legacyEntries();
    ASSERT_FALSE(entries.empty()) << "no .doc entries in the corpus manifest";
    QTemporaryDir dir;
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.file.toStdString());
        const QString path = dir.filePath(entry.file.section(QLatin1Char('/'), -1));
        ASSERT_TRUE(QFile::copy(kCorpus + QLatin1Char('/') + entry.file, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray original = bytesOf(path);
        const auto sectionsBefore = word97::wordBinarySectionCount(path.toStdString());

        RoutingWordApplication word(
            std::make_shared<EngineWordApplication>(), [] { return std::make_shared<OfficeWordApplication>(); });
        std::shared_ptr<WordDocument> document;
        try {
            document = word.DocumentsOpen(path);
        } catch (const Failure& failure) {
            const QString text = failure.description();
            EXPECT_TRUE(text.startsWith(QStringLiteral("\"%1\" ").arg(path))) << text.toStdString();
            if (kAbortsLibreOffice.contains(entry.file))
                EXPECT_TRUE(text.contains(QStringLiteral("LibreOffice stopped working"))) << text.toStdString();
            else
                EXPECT_TRUE(entry.odd) << text.toStdString();
            EXPECT_EQ(bytesOf(path), original);
            continue;
        }
        // A LibreOffice that dies at any point is a failure of that document, by name.
        QStringList before;
        try {
            before = entry.hasHeaders ? OfficePages::of(path) : QStringList();
            if (document->ProtectionType() != WordDocument::NoProtection)
                document->Unprotect();
            EXPECT_EQ(document->ProtectionType(), WordDocument::NoProtection);
            clearAll(*document, WordDocument::SeekCurrentPageHeader);
            clearAll(*document, WordDocument::SeekCurrentPageFooter);
            word.ActiveDocumentSaveAs(path);
            word.Quit();
        } catch (const std::exception& e) {
            const QString text = [&] {
                if (const auto* failure = dynamic_cast<const Failure*>(&e))
                    return failure->description();
                return QString::fromUtf8(e.what());
            }();
            EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(path))) << text.toStdString();
            const bool sectionsRefused = sectionsBefore
                && text.contains(QStringLiteral("without changing it: it has %1 section")
                                     .arg(static_cast<qulonglong>(*sectionsBefore)));
            EXPECT_TRUE(sectionsRefused
                || (kAbortsLibreOffice.contains(entry.file)
                    && text.contains(QStringLiteral("LibreOffice stopped working"))))
                << text.toStdString();
            EXPECT_EQ(bytesOf(path), original);
            word.Quit();
            continue;
        }
        if (sectionsBefore) { // Word 1 and 2 files have no section table we read
            EXPECT_EQ(word97::wordBinarySectionCount(path.toStdString()), sectionsBefore)
                << "sections merged, dropped or added";
        }
        if (original.startsWith("\xD0\xCF\x11\xE0")) {
            EXPECT_TRUE(bytesOf(path).startsWith("\xD0\xCF\x11\xE0")) << "no longer a Word 97 .doc";
        }
        if (!entry.hasHeaders)
            continue;
        const QStringList after = OfficePages::of(path);
        // Emptied headers and footers may give the body more room, never less.
        EXPECT_LE(after.size(), before.size());
        const QString reference = dir.filePath(QStringLiteral("reference.doc"));
        QFile::remove(reference);
        ASSERT_TRUE(QFile::copy(kCorpus + QLatin1Char('/') + entry.file, reference));
        for (const QString& sample : entry.samples) {
            if (!before.join(QString()).contains(sample))
                continue; // not shown in LibreOffice's layout to begin with
            // What still shows it is the body repeating it.
            EXPECT_EQ(after.join(QString()).count(sample), inBody(reference, sample, dir)) << sample.toStdString();
        }
    }
}

TEST(OfficeCorpus, PasswordAndProtection)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (const auto missing = OfficePages::missingTools())
        GTEST_SKIP() << missing->toStdString();
    QTemporaryDir dir;
    const QString encrypted = dir.filePath(QStringLiteral("password.doc"));
    ASSERT_TRUE(QFile::copy(kCorpus + QStringLiteral("/poi/password_password_cryptoapi.doc"), encrypted));
    OfficeWordApplication word;
    try {
        word.DocumentsOpen(encrypted);
        ADD_FAILURE() << "an encrypted document opened";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("\"%1\" needs a password to open").arg(encrypted)))
            << failure.description().toStdString();
    }

    // Forms protection without a password: seen, lifted for the edit, and back in the saved document.
    // test07.doc as LibreOffice itself writes it: the original is refused, as LibreOffice would
    // make its protected text a section of its own.
    const QString forms = dir.filePath(QStringLiteral("forms.doc"));
    OfficePages::convert(
        kCorpus + QStringLiteral("/node-word-extractor/test07.doc"), forms, QStringLiteral("MS Word 97"));
    QFile::setPermissions(forms, QFile::ReadOwner | QFile::WriteOwner);
    auto document = word.DocumentsOpen(forms);
    ASSERT_EQ(document->ProtectionType(), 2);
    document->Unprotect();
    EXPECT_EQ(document->ProtectionType(), WordDocument::NoProtection);
    word.ActiveDocumentSaveAs(forms);
    word.Quit();
    EXPECT_EQ(word.DocumentsOpen(forms)->ProtectionType(), 2);
    word.Quit();
}

} // namespace

namespace {

// A fontconfig setup that offers only the fonts of these folders, as a machine with few fonts does.
QString fontsOnly(const QTemporaryDir& dir, const QStringList& folders)
{
    QString dirs;
    for (const QString& folder : folders)
        dirs += QStringLiteral("<dir>%1</dir>").arg(folder);
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>%1<cachedir>%2</cachedir>"
                              "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include></fontconfig>\n")
                   .arg(dirs, dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    return path;
}

// With only the fonts our installation brings (not whatever else a machine has), clearing the
// headers and footers never lays a document out longer than it was. Word documents set in
// Verdana or Tahoma need DejaVu for that: with Liberation alone, LibreOffice's own Word 97
// round trip (open and save, nothing changed) already makes test07.doc a page longer.
TEST(OfficeCorpus, ClearingAddsNoPageWithTheFontsWeInstall)
{
    CLERESTINE_REQUIRE_CORPUS();
    if (const auto missing = OfficePages::missingTools())
        GTEST_SKIP() << missing->toStdString();
    const QStringList ours { QStringLiteral("/usr/share/fonts/truetype/liberation"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu"), QStringLiteral("/usr/share/fonts/truetype/liberation2"),
        QStringLiteral("/usr/share/fonts/truetype/crosextra") };
    QTemporaryDir dir;
    office::OfficeConnection::endShared();
    qputenv("FONTCONFIG_FILE", fontsOnly(dir, ours).toUtf8());
    // test07.doc itself is refused now (LibreOffice would add a section to it): see the test above.
    for (const char* file : { "poi/ProblemExtracting.doc", "poi/53379.doc" }) {
        SCOPED_TRACE(file);
        const QString path = dir.filePath(QString::fromLatin1(file).section(QLatin1Char('/'), -1));
        ASSERT_TRUE(QFile::copy(kCorpus + QLatin1Char('/') + QLatin1String(file), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const int before = OfficePages::of(path).size();
        OfficeWordApplication word;
        auto document = word.DocumentsOpen(path);
        if (document->ProtectionType() != WordDocument::NoProtection)
            document->Unprotect();
        clearAll(*document, WordDocument::SeekCurrentPageHeader);
        clearAll(*document, WordDocument::SeekCurrentPageFooter);
        word.ActiveDocumentSaveAs(path);
        word.Quit();
        EXPECT_LE(OfficePages::of(path).size(), before);
    }
    office::OfficeConnection::endShared();
    qunsetenv("FONTCONFIG_FILE");
}

} // namespace
