// Which saves may skip their own sync: only one over the run's own earlier result while the
// user's original stays elsewhere, told by the files themselves rather than by their paths.
#include "SingleDocumentApplication.h"
#include "WordDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class PlainDocument : public WordDocument {
public:
    explicit PlainDocument(QString path)
        : m_path(std::move(path))
    {
    }
    void SetSeekView(int) override { }
    void SelectionWholeStory() override { }
    void SelectionDelete() override { }
    void NextHeaderFooter() override { }
    void SetDifferentFirstPageHeaderFooter(bool) override { }
    int ProtectionType() override { return NoProtection; }
    void Unprotect() override { }
    QString Name() override { return FileNameOfPath(m_path); }
    QString FullName() const { return m_path; }
    size_t notesTold() const { return 0; }
    void setNotesTold(size_t) { }
    const std::optional<FileIdentity>& lastSaved() const { return m_lastSaved; }
    void setLastSaved(const std::optional<FileIdentity>& file) { m_lastSaved = file; }

private:
    QString m_path;
    std::optional<FileIdentity> m_lastSaved;
};

// Saves as our engines do (a new file renamed into place) and notes whether each save was to sync.
class RecordingApplication : public SingleDocumentApplication<PlainDocument> {
public:
    RecordingApplication()
        : SingleDocumentApplication(nullptr)
    {
    }
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override
    {
        return activate(std::make_shared<PlainDocument>(fileName));
    }
    void ActiveDocumentSaveAs(const QString& fileName) override
    {
        saveActive(
            fileName,
            [this](PlainDocument&, const QString& path, bool sync) {
                m_syncs.push_back(sync);
                QFile next(path + QStringLiteral(".next"));
                ASSERT_TRUE(next.open(QIODevice::WriteOnly));
                next.write("result");
                next.close();
                ASSERT_EQ(
                    ::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(path).constData()), 0);
            },
            [](PlainDocument&) -> const std::vector<std::string>& {
                static const std::vector<std::string> none;
                return none;
            });
    }
    std::vector<bool> m_syncs;
};

TEST(SaveDurability, OnlyTheRunsOwnResultBesideAnOriginalElsewhereGoesUnsynced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("in")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    // Another spelling of the originals' folder, as a bind mount or a link to it gives.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("in")), dir.filePath(QStringLiteral("again"))));
    struct Case {
        const char* folder;
        std::vector<bool> syncs; // of the header pass and the footer pass over its result
    };
    const Case cases[] = {
        { "out", { true, false } },
        { "in", { true, true } },
        { "again", { true, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString original = dir.filePath(QStringLiteral("in/x.docx"));
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("original");
        file.close();
        const QString result = dir.filePath(QString::fromLatin1(c.folder) + QStringLiteral("/x.docx"));
        RecordingApplication word;
        word.DocumentsOpen(original);
        word.ActiveDocumentSaveAs(result);
        word.ActiveDocumentSaveAs(result);
        EXPECT_EQ(word.m_syncs, c.syncs);
    }
}

} // namespace
