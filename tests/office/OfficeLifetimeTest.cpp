// Our LibreOffice: started only when a document needs it, never left behind, and the
// message when it is missing.
#include "EngineWordApplication.h"
#include "Failure.h"
#include "OfficeConnection.h"
#include "OfficeInstallation.h"
#include "OfficePages.h"
#include "OfficeWordApplication.h"
#include "RealCorpus.h"
#include "RoutingWordApplication.h"
#include "RtfFixture.h"
#include "RtfWordApplication.h"
#include "ScriptedUserInteraction.h"
#include "TemporaryName.h"
#include "TestFiles.h"
#include "WordChecks.h"
#include "WordDocument.h"
#include "WordMlWordApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kCorpus = QStringLiteral(CLERESTINE_CORPUS_DIR);

QString copyOf(const QTemporaryDir& dir, const QString& corpusFile)
{
    const QString target = dir.filePath(corpusFile.section(QLatin1Char('/'), -1));
    QFile::copy(kCorpus + QLatin1Char('/') + corpusFile, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Alive means running, not a zombie waiting to be reaped.
bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

TEST(OfficeFallback, WithoutLibreOfficeOnlyTheFormatsThatNeedItFail)
{
    CLERESTINE_REQUIRE_CORPUS();
    QTemporaryDir dir;
    int lookups = 0;
    const auto absent = [&lookups]() -> std::optional<std::string> {
        ++lookups;
        return std::nullopt;
    };
    const QString rtf = dir.filePath(QStringLiteral("letter.rtf"));
    ASSERT_TRUE(RtfFixture {}.write(rtf));
    struct Row {
        QString path;
        const char* what; // in the message; null: opens without LibreOffice
    };
    const Row rows[] = {
        { copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc")), "is a legacy binary Word document (.doc)" },
        { rtf, nullptr },
        { copyOf(dir, QStringLiteral("tika/testWORDML_tableInsideParagraph.doc")), nullptr },
        { copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.docx")), nullptr },
    };
    RoutingWordApplication word(
        std::make_shared<EngineWordApplication>(), [&] { return std::make_shared<OfficeWordApplication>(absent); },
        nullptr, {}, std::make_shared<RtfWordApplication>(), EngineChoice::OwnFirst,
        std::make_shared<WordMlWordApplication>());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        if (!row.what) {
            EXPECT_NO_THROW(word.DocumentsOpen(row.path));
            continue;
        }
        try {
            word.DocumentsOpen(row.path);
            ADD_FAILURE() << "opened without LibreOffice";
        } catch (const Failure& failure) {
            const std::string text = failure.description().toStdString();
            EXPECT_NE(text.find("\"" + row.path.toStdString() + "\" " + row.what), std::string::npos) << text;
            EXPECT_NE(text.find("LibreOffice is needed for this format"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(lookups, 1);

    // A build without the office engine says so for the same documents, and .docx still opens.
    RoutingWordApplication nativeOnly(std::make_shared<EngineWordApplication>(), {});
    EXPECT_NO_THROW(nativeOnly.DocumentsOpen(rows[3].path));
    try {
        nativeOnly.DocumentsOpen(rows[0].path);
        ADD_FAILURE() << "opened without an office engine";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("LibreOffice is needed for this format")));
    }
}

class OfficeLifetime : public testing::Test {
protected:
    void SetUp() override
    {
        CLERESTINE_REQUIRE_CORPUS();
        if (const auto missing = OfficePages::missingTools())
            GTEST_SKIP() << missing->toStdString();
    }
};

TEST_F(OfficeLifetime, OneProcessServesTheRunAndEndsWhenAsked)
{
    QTemporaryDir dir;
    office::OfficeConnection::endShared();
    OfficeWordApplication word;
    const QString doc = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    word.DocumentsOpen(doc);
    const auto pid = office::OfficeConnection::runningPid();
    ASSERT_TRUE(pid.has_value());
    word.Quit();
    OfficeWordApplication second; // a new instance is a new connection to the same process
    EXPECT_EQ(second.DocumentsOpen(doc)->Name(), QStringLiteral("DiffFirstPageHeadFoot.doc"));
    EXPECT_EQ(office::OfficeConnection::runningPid(), pid);
    second.Quit();
    office::OfficeConnection::endShared();
    EXPECT_FALSE(alive(*pid));
    EXPECT_FALSE(office::OfficeConnection::runningPid().has_value());
}

void awaitEnd(qint64 pid)
{
    for (int i = 0; i < 400 && alive(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

// Kills the LibreOffice serving us now and waits until it is gone.
void killOffice()
{
    const auto pid = office::OfficeConnection::runningPid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, SIGKILL), 0);
    awaitEnd(*pid);
}

// However our LibreOffice ends between two documents (killed, or aborting in its own code and
// outliving its bridge for a moment), the next document gets a fresh one.
TEST_F(OfficeLifetime, AnOfficeThatDiedIsReplacedForTheNextDocument)
{
    struct Row {
        const char* name;
        int signal;
        bool awaited; // the next document comes only once the process is gone
    };
    const Row rows[] = {
        { "killed", SIGKILL, true },
        { "killed, next document at once", SIGKILL, false },
        { "aborted, next document at once", SIGABRT, false },
        { "crashed", SIGSEGV, true },
    };
    QTemporaryDir dir;
    const QString first = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    const QString next = copyOf(dir, QStringLiteral("poi/NoHeadFoot.doc"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OfficeWordApplication word;
        word.DocumentsOpen(first);
        word.Quit();
        const auto pid = office::OfficeConnection::runningPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(::kill(*pid, row.signal), 0);
        if (row.awaited)
            awaitEnd(*pid);
        EXPECT_EQ(word.DocumentsOpen(next)->Name(), QStringLiteral("NoHeadFoot.doc"));
        const auto fresh = office::OfficeConnection::runningPid();
        ASSERT_TRUE(fresh.has_value());
        EXPECT_NE(*fresh, *pid);
        EXPECT_FALSE(alive(*pid));
        word.Quit();
    }
    office::OfficeConnection::endShared();
}

// A LibreOffice that dies while we write to it must not take this process with it: the write
// fails and the call reports the dead LibreOffice. The programs we start keep the usual signal.
TEST_F(OfficeLifetime, ABrokenPipeToOfficeCannotEndTheProgram)
{
    QTemporaryDir dir;
    const QString doc = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    OfficeWordApplication word;
    word.DocumentsOpen(doc);
    struct sigaction pipe { };
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &pipe), 0);
    EXPECT_NE(pipe.sa_handler, SIG_DFL);
    EXPECT_NE(pipe.sa_handler, SIG_IGN); // an ignored signal would stay ignored in the programs we start
    // Calls right after the kill, before the bridge may have seen the pipe close.
    for (int round = 0; round < 3; ++round) {
        const auto pid = office::OfficeConnection::runningPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(::kill(*pid, SIGKILL), 0);
        try {
            word.ActiveDocumentSaveAs(doc);
        } catch (const Failure&) {
        }
        word.Quit();
        EXPECT_EQ(word.DocumentsOpen(doc)->Name(), QStringLiteral("DiffFirstPageHeadFoot.doc"));
    }
    word.Quit();
    office::OfficeConnection::endShared();
}

// The document open when LibreOffice dies fails by name and stays as it was; nothing of ours
// (no temporary file, no lock file) is left beside it.
TEST_F(OfficeLifetime, TheDocumentOpenWhenOfficeDiesFailsByNameAndStaysWhole)
{
    QTemporaryDir dir;
    const QString doc = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    const QByteArray original = bytesOf(doc);
    OfficeWordApplication word;
    auto document = word.DocumentsOpen(doc);
    killOffice();
    if (HasFatalFailure())
        return;
    try {
        word.ActiveDocumentSaveAs(doc);
        ADD_FAILURE() << "saved through a dead LibreOffice";
    } catch (const Failure& failure) {
        const QString text = failure.description();
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(doc))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("LibreOffice stopped working"))) << text.toStdString();
    }
    document.reset();
    word.Quit();
    EXPECT_EQ(bytesOf(doc), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("DiffFirstPageHeadFoot.doc") });
    EXPECT_EQ(word.DocumentsOpen(doc)->Name(), QStringLiteral("DiffFirstPageHeadFoot.doc"));
    word.Quit();
    office::OfficeConnection::endShared();
}

// A document that holds LibreOffice longer than the limit fails by name, stays as it was, and
// the next document gets a fresh LibreOffice.
TEST_F(OfficeLifetime, ACallOverTheTimeLimitFailsThatDocumentOnly)
{
    QTemporaryDir dir;
    const QString slow = copyOf(dir, QStringLiteral("poi/ProblemExtracting.doc"));
    const QString next = copyOf(dir, QStringLiteral("poi/NoHeadFoot.doc"));
    const QByteArray original = bytesOf(slow);
    OfficeWordApplication warm; // started already: only the document's own call is timed
    warm.DocumentsOpen(next);
    warm.Quit();
    const auto pid = office::OfficeConnection::runningPid();
    ASSERT_TRUE(pid.has_value());
    OfficeWordApplication hurried(&office::OfficeInstallation::find, {}, std::chrono::milliseconds(1));
    try {
        hurried.DocumentsOpen(slow);
        ADD_FAILURE() << "opened within a millisecond";
    } catch (const Failure& failure) {
        const QString text = failure.description();
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("\"%1\" could not be opened: LibreOffice took longer than").arg(slow)))
            << text.toStdString();
        EXPECT_EQ(failure.number(), Failure::ServerUnavailable);
    }
    awaitEnd(*pid);
    EXPECT_FALSE(alive(*pid));
    EXPECT_EQ(bytesOf(slow), original);
    OfficeWordApplication word;
    EXPECT_EQ(word.DocumentsOpen(next)->Name(), QStringLiteral("NoHeadFoot.doc"));
    EXPECT_NE(office::OfficeConnection::runningPid(), pid);
    word.Quit();
    office::OfficeConnection::endShared();
}

// LibreOffice killed right after a document opened: the document is not taken for a protected
// one; the message says what happened.
TEST_F(OfficeLifetime, AnOfficeKilledAfterOpeningIsNoProtectedDocument)
{
    QTemporaryDir dir;
    const QString doc = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    OfficeWordApplication word;
    auto document = word.DocumentsOpen(doc);
    killOffice();
    if (HasFatalFailure())
        return;
    ScriptedUserInteraction ui;
    EXPECT_TRUE(CheckProtection(ui, document));
    const QString text = ui.take().text;
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(doc))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LibreOffice stopped working"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("is protected"))) << text.toStdString();
    document.reset();
    word.Quit();
    office::OfficeConnection::endShared();
}

// The sockets of the file system a process has bound (LibreOffice's pipes), from what the
// system tells of its descriptors.
QStringList socketsOf(qint64 pid)
{
    QSet<QByteArray> inodes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* dir = ::opendir(fds.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            char target[64] = {};
            const ssize_t size = ::readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
            const QByteArray link(target, size > 0 ? static_cast<int>(size) : 0);
            if (link.startsWith("socket:[") && link.endsWith(']'))
                inodes.insert(link.mid(8, link.size() - 9));
        }
        ::closedir(dir);
    }
    QStringList paths;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return paths;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && fields[7].startsWith('/') && inodes.contains(fields[6]))
            paths << QFile::decodeName(fields[7]);
    }
    return paths;
}

QStringList existing(const QStringList& paths)
{
    QStringList left;
    for (const QString& path : paths)
        if (QFileInfo(path).exists())
            left << path;
    return left;
}

// A clean run leaves nothing in the temporary folder (no profile, none of LibreOffice's own
// folders), none of the pipe sockets LibreOffice makes in /tmp whatever TMPDIR says, and nothing
// but the result beside the document.
TEST_F(OfficeLifetime, ACleanRunLeavesNothingBehind)
{
    QTemporaryDir dir, temporary;
    const QString doc = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    office::OfficeConnection::endShared();
    const QByteArray kept = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toUtf8());
    QStringList sockets;
    {
        OfficeWordApplication word;
        word.DocumentsOpen(doc);
        word.ActiveDocumentSaveAs(doc);
        word.Quit();
        EXPECT_FALSE(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty())
            << "our LibreOffice keeps its profile elsewhere";
        sockets = socketsOf(office::OfficeConnection::runningPid().value_or(0));
        EXPECT_FALSE(sockets.isEmpty()) << "LibreOffice listens on a pipe";
        office::OfficeConnection::endShared();
    }
    EXPECT_EQ(existing(sockets), QStringList());
    if (kept.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", kept);
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList { QStringLiteral("DiffFirstPageHeadFoot.doc") });
}

// The child process `parent` started, once it has one.
qint64 childOf(qint64 parent)
{
    for (int i = 0; i < 60000; ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
        if (children.open(QIODevice::ReadOnly))
            if (const qint64 child = children.readAll().trimmed().split(' ').value(0).toLongLong(); child > 0)
                return child;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// A program killed with its LibreOffice (which the parent-death signal takes along) leaves its
// profile and LibreOffice's sockets, whether it was killed at work or while LibreOffice was still
// starting; the next start of a LibreOffice of ours removes them.
TEST_F(OfficeLifetime, WhatAKilledRunLeftGoesWithTheNextStart)
{
    QTemporaryDir dir;
    const QString doc = copyOf(dir, QStringLiteral("poi/NoHeadFoot.doc"));
    for (const bool whileStarting : { false, true }) {
        SCOPED_TRACE(whileStarting ? "killed while LibreOffice starts" : "killed after opening a document");
        QTemporaryDir temporary;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        const auto leftInTemporary
            = [&] { return QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden); };

        QProcess killed;
        killed.setProcessEnvironment(environment);
        killed.start(QStringLiteral(CLERESTINE_OFFICE_EXIT_PROBE), { doc, QStringLiteral("wait") });
        ASSERT_TRUE(killed.waitForStarted());
        qint64 pid = 0;
        QStringList sockets;
        if (whileStarting) {
            // At its first socket: before we could have asked it which sockets it has.
            pid = childOf(killed.processId());
            ASSERT_GT(pid, 0);
            for (int i = 0; i < 60000 && sockets.isEmpty() && alive(pid); ++i) {
                sockets = socketsOf(pid);
                if (sockets.isEmpty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } else {
            ASSERT_TRUE(killed.waitForReadyRead(120000)) << killed.readAllStandardError().toStdString();
            pid = killed.readLine().trimmed().toLongLong();
            sockets = socketsOf(pid);
        }
        ASSERT_FALSE(sockets.isEmpty()) << "LibreOffice listens on a pipe";
        killed.kill();
        ASSERT_TRUE(killed.waitForFinished(60000));
        awaitEnd(pid);
        ASSERT_FALSE(alive(pid));
        ASSERT_EQ(leftInTemporary().size(), 1) << "the killed run's profile stays until the next start";
        ASSERT_EQ(existing(sockets), sockets) << "and so do LibreOffice's sockets";

        QProcess next;
        next.setProcessEnvironment(environment);
        next.start(QStringLiteral(CLERESTINE_OFFICE_EXIT_PROBE), { doc, QStringLiteral("return") });
        ASSERT_TRUE(next.waitForFinished(120000));
        EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
        EXPECT_EQ(leftInTemporary(), QStringList());
        EXPECT_EQ(existing(sockets), QStringList());
    }
}

// LibreOffice's results are saved as the engine saves: a temporary of ours that nobody holds is
// removed, nothing that merely looks like one is touched, and the replaced file's mode is kept.
TEST_F(OfficeLifetime, SavesKeepTheEngineRulesForTemporaries)
{
    QTemporaryDir dir;
    const QString doc = copyOf(dir, QStringLiteral("poi/DiffFirstPageHeadFoot.doc"));
    const auto mode = [&] {
        struct stat st { };
        return ::stat(QFile::encodeName(doc).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    ::chmod(QFile::encodeName(doc).constData(), 0640);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A leftover of a killed save bears the name sealed to its own file (engine::TemporaryName).
    write(QStringLiteral("leftover"), "left by a killed save");
    struct stat left { };
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("leftover"))).constData(), &left), 0);
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("leftover")),
        dir.filePath(QString::fromStdString(engine::TemporaryName::make("", left.st_ino)))));
    write(QStringLiteral(".DiffFirstPageHeadFoot.doc.1-0.tmp"), "user data");
    write(QStringLiteral(".clerestine-0123abcd.tmp"), "user data named like ours");
    {
        OfficeWordApplication word;
        word.DocumentsOpen(doc);
        word.ActiveDocumentSaveAs(doc);
        word.Quit();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name),
        (QStringList { QStringLiteral(".DiffFirstPageHeadFoot.doc.1-0.tmp"), QStringLiteral(".clerestine-0123abcd.tmp"),
            QStringLiteral("DiffFirstPageHeadFoot.doc") }));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral(".DiffFirstPageHeadFoot.doc.1-0.tmp"))), QByteArray("user data"));
    EXPECT_EQ(mode(), 0640u);
    EXPECT_TRUE(bytesOf(doc).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) << "still a Word 97-2003 document";

    // A document nobody may write is refused by name, as the engine refuses it.
    ::chmod(QFile::encodeName(doc).constData(), 0440);
    const QByteArray before = bytesOf(doc);
    OfficeWordApplication word;
    word.DocumentsOpen(doc);
    try {
        word.ActiveDocumentSaveAs(doc);
        ADD_FAILURE() << "a read-only document was replaced";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().contains(QStringLiteral("read-only"))) << failure.description().toStdString();
        EXPECT_TRUE(failure.description().contains(doc)) << failure.description().toStdString();
    }
    word.Quit();
    EXPECT_EQ(bytesOf(doc), before);
    office::OfficeConnection::endShared();
}

// No LibreOffice of ours outlives the program, whether it returns from main or ends at once
// (as closing the window does); and neither way of ending crashes it.
TEST_F(OfficeLifetime, NoOfficeOutlivesTheProgram)
{
    QTemporaryDir dir;
    const QString doc = copyOf(dir, QStringLiteral("poi/NoHeadFoot.doc"));
    for (const char* end : { "return", "hooks", "return" }) {
        SCOPED_TRACE(end);
        QProcess probe;
        probe.start(QStringLiteral(CLERESTINE_OFFICE_EXIT_PROBE), { doc, QString::fromLatin1(end) });
        ASSERT_TRUE(probe.waitForFinished(120000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
        EXPECT_EQ(probe.exitCode(), 0);
        const qint64 pid = probe.readAllStandardOutput().trimmed().toLongLong();
        ASSERT_GT(pid, 0);
        // Ended before the program was, so already gone (or at most a zombie for init to reap).
        EXPECT_FALSE(alive(pid));
    }
}

} // namespace
