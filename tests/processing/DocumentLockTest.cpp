#include "DocumentLock.h"

#include "RunScope.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Sets an environment variable for as long as it lives.
struct Variable {
    const char* name;
    QByteArray before;
    bool was;
    Variable(const char* n, const QString& value)
        : name(n)
        , before(qgetenv(n))
        , was(qEnvironmentVariableIsSet(n))
    {
        qputenv(name, value.toUtf8());
    }
    ~Variable()
    {
        if (was)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
};

// The folder of the locks is made and checked once per run. When it goes away during the run
// and a folder open to others takes its name, that folder is refused as it would be at the
// start of a run: nothing is made in it and the lock goes to the next place.
TEST(DocumentLockFolder, AFolderMadeAgainDuringARunIsCheckedAgain)
{
    QTemporaryDir runtime, temporary, documents;
    const Variable xdg("XDG_RUNTIME_DIR", runtime.path());
    const Variable tmp("TMPDIR", temporary.path());
    const QString document = documents.filePath(QStringLiteral("a.docx"));

    const RunScope run;
    QString first;
    {
        const DocumentLock lock(document, 0);
        ASSERT_TRUE(lock.held()) << qPrintable(lock.failure());
        first = lock.lockPath();
    }
    const QString folder = QFileInfo(first).path();
    ASSERT_EQ(QFileInfo(folder).path(), runtime.path());
    {
        const DocumentLock again(document, 0);
        EXPECT_EQ(again.lockPath(), first) << "the same folder within the run";
    }
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_EQ(::mkdir(folder.toUtf8().constData(), 0777), 0);
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 0777), 0);

    const DocumentLock lock(document, 0);
    ASSERT_TRUE(lock.held()) << qPrintable(lock.failure());
    EXPECT_EQ(QFileInfo(QFileInfo(lock.lockPath()).path()).path(), QDir(temporary.path()).canonicalPath());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

} // namespace
