// Run as root over another user's documents, with that user working against the run on the same
// machine: the backups are theirs and never a root file they could take, and a lock folder they
// made first neither blocks nor fools the run.
#include "CliProcess.h"

#include "RealCorpus.h"
#include "TemporaryName.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// "nobody" stands for the other user; tests that need one skip when they cannot be root.
std::optional<OtherUser> nobody()
{
    const passwd* user = ::getpwnam("nobody");
    if (::geteuid() != 0 || !user)
        return std::nullopt;
    return OtherUser { user->pw_uid, user->pw_gid };
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(::lstat(native(path).constData(), &st), 0) << qPrintable(path);
    return st;
}

// Every name that appeared in a folder while it was watched.
class NamesSeen {
public:
    explicit NamesSeen(const QString& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(m_fd, native(folder).constData(), IN_CREATE | IN_MOVED_TO), 0);
    }
    ~NamesSeen() { ::close(m_fd); }
    QStringList names() const
    {
        QStringList seen;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return seen;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    seen << QFile::decodeName(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// The reproduction: a set-user-ID program and a private file of the user's, in the user's own
// folder, backed up by root. Each backup is the user's, with the original's mode (set-user-ID
// kept only because the owner is), its extended attributes and bytes; and no name but the
// backup's own (and the temporaries of the in-place results, sealed to files that are the user's
// already) ever appears in the folder, so there is nothing of root's there to rename away.
TEST(CliForAnotherUser, ABackupIsTheUsersOwnFileFromItsFirstName)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto user = nobody();
    if (!user)
        GTEST_SKIP() << "needs root and a user \"nobody\" (tests run as root here and in CI)";
    CorpusTree tree;
    const QString tool = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("home/tool.docx"));
    const QString notes = tree.place(QStringLiteral("poi/ThreeColHeadFoot.docx"), QStringLiteral("home/notes.docx"));
    const QString home = tree.path(QStringLiteral("home"));
    ASSERT_EQ(::chown(native(home).constData(), user->uid, user->gid), 0);
    ASSERT_EQ(::chmod(native(home).constData(), 0755), 0);
    struct Original {
        QString path;
        mode_t mode;
        QByteArray bytes;
    };
    std::vector<Original> originals { { tool, 04755, {} }, { notes, 0600, {} } };
    for (Original& o : originals) {
        ASSERT_EQ(::chown(native(o.path).constData(), user->uid, user->gid), 0);
        ASSERT_EQ(::chmod(native(o.path).constData(), o.mode), 0);
        o.bytes = CorpusTree::hash(o.path);
    }
    const bool xattrs = ::setxattr(native(tool).constData(), "user.origin", "mail", 4, 0) == 0;

    const NamesSeen seen(home);
    const CliResult result
        = RunCli({ "--headers", "--force", "--in-place", "--backup", ".orig", tool, notes }, tree.root());

    EXPECT_EQ(result.status, 0) << qPrintable(result.err);
    EXPECT_EQ(result.out, QStringLiteral("2 done, 0 failed, 0 skipped\n"));
    for (const Original& o : originals) {
        SCOPED_TRACE(o.path.toStdString());
        const struct stat backup = statOf(o.path + QStringLiteral(".orig"));
        EXPECT_EQ(backup.st_uid, user->uid);
        EXPECT_EQ(backup.st_gid, user->gid);
        EXPECT_EQ(backup.st_mode & 07777, o.mode);
        EXPECT_EQ(CorpusTree::hash(o.path + QStringLiteral(".orig")), o.bytes);
        EXPECT_NE(CorpusTree::hash(o.path), o.bytes) << "the original was replaced by its result";
    }
    if (xattrs) {
        char value[8] = {};
        EXPECT_EQ(
            ::getxattr(native(tool + QStringLiteral(".orig")).constData(), "user.origin", value, sizeof value), 4);
        EXPECT_EQ(QByteArray(value), QByteArray("mail"));
    }
    for (const QString& name : seen.names())
        EXPECT_TRUE(QStringList({ "tool.docx", "notes.docx", "tool.docx.orig", "notes.docx.orig" }).contains(name)
            || engine::TemporaryName::isOurs(name.toStdString()))
            << "a name another user could take: " << qPrintable(name);
}

// The reproduction: with no runtime folder, the other user makes the shared lock folder first and
// holds the lock of a document there. The run does not use their folder: it keeps its locks in the
// user's cache folder instead, and when that name is taken too, in a folder of its own under a name
// nobody could take beforehand; either way the document is done.
TEST(CliForAnotherUser, ALockFolderAnotherUserMadeIsPassedOver)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto user = nobody();
    if (!user)
        GTEST_SKIP() << "needs root and a user \"nobody\" (tests run as root here and in CI)";
    struct Case {
        const char* name;
        bool cacheTaken; // the other user made the cache folder's lock folder too
    };
    for (const Case& c : { Case { "the cache folder is free", false }, Case { "every folder is taken", true } }) {
        SCOPED_TRACE(c.name);
        CorpusTree tree;
        const QString doc = tree.place(QStringLiteral("docx-rs/header_footer.docx"), QStringLiteral("in/a.docx"));
        const QByteArray before = CorpusTree::hash(doc);
        const QString temporary = tree.makeFolder(QStringLiteral("tmp"));
        const QString home = tree.makeFolder(QStringLiteral("home"));
        const QString name = QStringLiteral("/clerestine-locks-") + QString::number(::geteuid());
        const QString squatted = temporary + name;
        ASSERT_TRUE(QDir().mkpath(squatted));
        ASSERT_EQ(::chown(native(squatted).constData(), user->uid, user->gid), 0);
        const QByteArray key
            = QCryptographicHash::hash(native(QFileInfo(doc).canonicalFilePath()), QCryptographicHash::Sha256)
                  .toHex()
                  .left(32);
        const QString lock = squatted + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".lock");
        const int held = ::open(native(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::fchown(held, user->uid, user->gid), 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const QString decoy = temporary + name + QStringLiteral("-AAAAAA");
        if (c.cacheTaken) {
            const QString cached = home + QStringLiteral("/.cache") + name;
            ASSERT_TRUE(QDir().mkpath(cached));
            ASSERT_EQ(::chown(native(cached).constData(), user->uid, user->gid), 0);
            // The name a folder of ours would get, made before us: not ours, so not used.
            ASSERT_TRUE(QDir().mkpath(decoy));
            ASSERT_EQ(::chmod(native(decoy).constData(), 0700), 0);
            ASSERT_EQ(::chown(native(decoy).constData(), user->uid, user->gid), 0);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("XDG_CACHE_HOME"));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("HOME"), home);

        const CliResult result = RunCli(
            { "--headers", "--force", "--in-place", doc }, tree.root(), QStringLiteral(CLERESTINE_CLI), environment);
        ::close(held);

        EXPECT_EQ(result.status, 0) << qPrintable(result.err);
        EXPECT_EQ(result.out, QStringLiteral("1 done, 0 failed, 0 skipped\n"));
        EXPECT_NE(CorpusTree::hash(doc), before);
        const QString ours = c.cacheTaken ? [&] {
            QStringList made = QDir(temporary).entryList({ name.mid(1) + QStringLiteral("-??????") }, QDir::Dirs);
            made.removeAll(QFileInfo(decoy).fileName());
            return made.size() == 1 ? temporary + QLatin1Char('/') + made.first() : QString();
        }()
                                          : home + QStringLiteral("/.cache") + name;
        ASSERT_FALSE(ours.isEmpty()) << qPrintable(QDir(temporary).entryList().join(QLatin1Char(' ')));
        const struct stat st = statOf(ours);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
}

} // namespace
