// The one saving file of both engines: its named temporary, and an attribute it cannot keep.
#include "AtomicFile.h"
#include "EngineError.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "TemporaryName.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using engine::AtomicFile;
using engine::EngineError;

namespace {

struct Temporary {
    const char* name;
    bool named;
};

class AtomicFileTemporary : public ::testing::TestWithParam<Temporary> { };

std::vector<std::string> oursIn(const TempDir& dir)
{
    std::vector<std::string> ours;
    for (const std::string& name : dir.entries())
        if (engine::TemporaryName::isOurs(name))
            ours.push_back(name);
    return ours;
}

TEST_P(AtomicFileTemporary, ReplacesWholeOrLeavesTheOldFileAndNothingElse)
{
    TempDir dir;
    const std::string path = dir.file("in.docx");
    FileBytes::write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFile::Options options;
    options.namedTemporary = GetParam().named;
    {
        AtomicFile file(path, options);
        file.write("abandoned", 9);
        const auto ours = oursIn(dir);
        if (GetParam().named) {
            ASSERT_EQ(ours.size(), 1u);
            // Locked while written, so no other save's clean-up takes it for a stale one.
            const int other = ::open(dir.file(ours[0]).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(other, 0);
            EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), -1);
            EXPECT_EQ(errno, EWOULDBLOCK);
            ::close(other);
        } else {
            EXPECT_TRUE(ours.empty()) << "an unnamed temporary shows no name in the folder";
        }
    } // dropped uncommitted
    EXPECT_EQ(FileBytes::read(path), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });

    AtomicFile file(path, options);
    file.write("new", 3);
    file.commit();
    EXPECT_EQ(FileBytes::read(path), "new");
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

TEST_P(AtomicFileTemporary, ANewFileAppearsOnlyWhole)
{
    TempDir dir;
    const std::string path = dir.file(std::string(250, 'n')); // the longest names still work
    AtomicFile::Options options;
    options.namedTemporary = GetParam().named;
    AtomicFile file(path, options);
    EXPECT_FALSE(file.replacesExisting());
    EXPECT_FALSE(file.syncsBeforeCommit()) << "a new file is left to the run's one sync at its end";
    file.write("new", 3);
    EXPECT_FALSE(::access(path.c_str(), F_OK) == 0);
    file.commit();
    EXPECT_EQ(FileBytes::read(path), "new");
    EXPECT_EQ(dir.entries(), std::vector<std::string> { std::string(250, 'n') });
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtomicFileTemporary,
    ::testing::Values(Temporary { "Unnamed", false }, Temporary { "Named", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFileSync, OnlyAUsersOnlyCopyIsSyncedBeforeItIsReplaced)
{
    TempDir dir;
    const std::string path = dir.file("in.docx");
    FileBytes::write(path, "old");
    EXPECT_TRUE(AtomicFile(path).syncsBeforeCommit());
    AtomicFile::Options ownResult;
    ownResult.syncBeforeReplacing = false;
    EXPECT_FALSE(AtomicFile(path, ownResult).syncsBeforeCommit());
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

int refuseAttribute(int, const char*, const void*, std::size_t, int)
{
    errno = EPERM;
    return -1;
}

// An attribute that cannot be kept may be what guards the document (an ACL, a label): the
// save fails by name and the old file stays whole, attribute and all.
TEST(AtomicFileAttributes, OneThatCannotBeKeptFailsTheSaveAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("in.docx");
    FileBytes::write(path, "old");
    const std::string note = "kept";
    if (::setxattr(path.c_str(), "user.clerestine.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    AtomicFile::Options options;
    options.setAttribute = refuseAttribute;
    for (const bool named : { false, true }) {
        options.namedTemporary = named;
        try {
            AtomicFile file(path, options);
            ADD_FAILURE() << "the save went on without the attribute";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
            const std::string what = e.what();
            EXPECT_NE(what.find("\"" + path + "\""), std::string::npos) << what;
            EXPECT_NE(what.find("extended attribute user.clerestine.note cannot be kept"), std::string::npos) << what;
        }
        EXPECT_EQ(FileBytes::read(path), "old");
        char value[16] = {};
        EXPECT_EQ(
            ::getxattr(path.c_str(), "user.clerestine.note", value, sizeof value), static_cast<ssize_t>(note.size()));
        EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" }) << (named ? "named" : "unnamed");
    }
}

} // namespace

// A copy made beside the original (a backup) never replaces anything, not even a file that
// appears at its name while it is written, and takes the original's owner, group, mode (set-ID
// bits included) and extended attributes.
TEST_P(AtomicFileTemporary, ACreateOnlyCopyNeverReplacesAndTakesTheOriginalsAttributes)
{
    TempDir dir;
    const std::string original = dir.file("in.docx");
    FileBytes::write(original, "original bytes");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(original.c_str(), 4321, 4322), 0);
    }
    ASSERT_EQ(::chmod(original.c_str(), root ? 04750 : 0640), 0);
    const std::string note = "kept";
    const bool xattrs = ::setxattr(original.c_str(), "user.clerestine.note", note.data(), note.size(), 0) == 0;
    const int source = ::open(original.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    AtomicFile::Options options;
    options.createOnly = true;
    options.durable = true;
    options.attributesFrom = source;
    options.namedTemporary = GetParam().named;

    {
        AtomicFile copy(dir.file("in.docx.orig"), options);
        EXPECT_TRUE(copy.syncsBeforeCommit());
        copy.copyFrom(source);
        copy.commit();
    }
    EXPECT_EQ(FileBytes::read(dir.file("in.docx.orig")), "original bytes");
    struct stat st { };
    ASSERT_EQ(::stat(dir.file("in.docx.orig").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, root ? 04750u : 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    if (xattrs) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(dir.file("in.docx.orig").c_str(), "user.clerestine.note", value, sizeof value),
            static_cast<ssize_t>(note.size()));
    }

    // What stands at the name already, a link leading nowhere included, stays as it is.
    ASSERT_EQ(::symlink("nowhere", dir.file("link.orig").c_str()), 0);
    for (const char* taken : { "in.docx.orig", "link.orig" }) {
        SCOPED_TRACE(taken);
        ::lseek(source, 0, SEEK_SET);
        try {
            AtomicFile copy(dir.file(taken), options);
            ADD_FAILURE() << "a create-only copy began over an existing name";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("a file of that name exists already"), std::string::npos) << e.what();
        }
    }
    // A file that appears at the name while the copy is written wins; the copy fails and goes.
    ::lseek(source, 0, SEEK_SET);
    {
        AtomicFile copy(dir.file("late.orig"), options);
        copy.copyFrom(source);
        FileBytes::write(dir.file("late.orig"), "came first");
        EXPECT_THROW(copy.commit(), EngineError);
    }
    ::close(source);
    EXPECT_EQ(FileBytes::read(dir.file("late.orig")), "came first");
    EXPECT_EQ(FileBytes::read(dir.file("in.docx.orig")), "original bytes");
    EXPECT_EQ(dir.entries(), (std::vector<std::string> { "in.docx", "in.docx.orig", "late.orig", "link.orig" }));
}

// What another user could see, or take away, under each name the file goes by before commit.
struct Sighting {
    uid_t owner;
    mode_t mode;
};
std::vector<Sighting> g_sightings;
std::string g_stolen; // where a name is renamed to when it is seen, when not empty

void sight(const std::string& path)
{
    struct stat st { };
    if (::lstat(path.c_str(), &st) == 0)
        g_sightings.push_back({ st.st_uid, static_cast<mode_t>(st.st_mode & 07777) });
    if (!g_stolen.empty() && ::rename(path.c_str(), g_stolen.c_str()) == 0)
        g_stolen.clear();
}

// Run as root for another user, a named temporary is theirs, or has no permissions at all, from
// the moment it has a name: renamed away by its folder's owner, it never turns into a set-user-ID
// root file (the descriptor's later fchmod would reach it wherever it went).
TEST(AtomicFileForAnotherUser, NoNameEverShowsARootFileWithPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root (tests run as root here and in CI)";
    TempDir dir;
    const std::string original = dir.file("tool");
    FileBytes::write(original, "original bytes");
    ASSERT_EQ(::chown(original.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(original.c_str(), 04755), 0);
    const int source = ::open(original.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    AtomicFile::Options options;
    options.namedTemporary = true;
    options.named = sight;
    const auto check = [](const char* what) {
        ASSERT_FALSE(g_sightings.empty()) << what;
        for (const Sighting& s : g_sightings)
            EXPECT_TRUE(s.owner == 4321 || s.mode == 0)
                << what << ": owner " << s.owner << ", mode " << std::oct << s.mode;
    };
    for (const bool copy : { true, false }) {
        SCOPED_TRACE(copy ? "a backup" : "a replacement");
        g_sightings.clear();
        options.createOnly = copy;
        options.attributesFrom = copy ? source : -1;
        {
            AtomicFile file(copy ? dir.file("tool.orig") : original, options);
            file.write("new", 3);
            file.commit();
        }
        check("while saved");

        g_sightings.clear();
        g_stolen = dir.file("stolen");
        ::unlink(dir.file("tool.orig").c_str());
        EXPECT_THROW(
            {
                AtomicFile file(copy ? dir.file("tool.orig") : original, options);
                file.write("new", 3);
                file.commit();
            },
            EngineError);
        check("while taken away");
        struct stat st { };
        ASSERT_EQ(::lstat(dir.file("stolen").c_str(), &st), 0);
        EXPECT_TRUE(st.st_uid == 4321 || (st.st_mode & 07777) == 0) << "owner " << st.st_uid;
        ::unlink(dir.file("stolen").c_str());
    }
    ::close(source);
    g_stolen.clear();
}
