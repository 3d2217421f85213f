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
