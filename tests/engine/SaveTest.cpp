// Saving replaces the target whole or not at all, and every failure names the file.
#include "Document.h"
#include "DocxBuilder.h"
#include "FailingSink.h"
#include "FileBytes.h"
#include "PackageView.h"
#include "TempDir.h"
#include "TemporaryName.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// Builds a one-section package whose default header reads "Header text" and default footer "Footer
// text", writes it into dir under name and returns its path; the tests rely on dir holding nothing
// else.
std::string sample(const TempDir& dir, const std::string& name = "in.docx")
{
    DocxBuilder b;
    const auto h = b.text('H', "Header text"), f = b.text('F', "Footer text");
    DocxBuilder::Section s;
    s.refs = { { 'H', "default", h }, { 'F', "default", f } };
    b.section(s);
    b.write(dir.file(name));
    return dir.file(name);
}

// Returns the EngineError that the save throws; a save that succeeds is recorded as a test
// failure, and a placeholder Io error is returned so the caller's checks still run.
EngineError saveError(Document& doc, const std::string& target, const engine::SinkDecorator& decorate = {})
{
    try {
        doc.saveAs(target, decorate);
    } catch (const EngineError& e) {
        return e;
    }
    ADD_FAILURE() << "saved " << target;
    return EngineError(EngineError::Kind::Io, "", "");
}

TEST(Save, OverTheOpenedFileAndAgain)
{
    TempDir dir;
    const std::string in = sample(dir);
    ::chmod(in.c_str(), 0640);
    const auto doc = Document::open(in);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(in);
    EXPECT_EQ(PackageView(in).storyText(0, 'H', "default"), "");
    EXPECT_EQ(PackageView(in).storyText(0, 'F', "default"), "Footer text");

    // A second edit and save over the file that the first save already replaced.
    doc->clearStory({ 0, StoryKind::Footer, StorySlot::Default });
    doc->saveAs(in);
    EXPECT_EQ(PackageView(in).storyText(0, 'F', "default"), "");
    EXPECT_EQ(PackageView(in).problems(), std::vector<std::string>());
    // No temporary or backup file is left beside the target.
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
    struct stat st { };
    ::stat(in.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// One target that cannot be written: its name, how to make it inside the test folder, and a phrase
// the error message must contain.
struct Failure {
    std::string name;
    std::function<std::string(const TempDir&)> target;
    std::string detail;
};

void PrintTo(const Failure& c, std::ostream* os)
{
    *os << c.name;
}

class SaveFailures : public ::testing::TestWithParam<Failure> { };

// Whatever the reason, the error is a write failure whose message quotes the target and gives the
// reason, and afterwards the folder holds only the input.
TEST_P(SaveFailures, NameTheFileAndLeaveNothingBehind)
{
    TempDir dir;
    const auto doc = Document::open(sample(dir));
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    const std::string target = GetParam().target(dir);
    const EngineError e = saveError(*doc, target);
    EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
    const std::string message = e.what();
    EXPECT_NE(message.find("\"" + target + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().detail), std::string::npos) << message;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected { "in.docx" };
    // The recursive listing also counts the folder that this case made as its target.
    if (GetParam().name == "TargetIsAFolder")
        expected.insert(expected.begin(), "folder.docx");
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveFailures,
    ::testing::Values(
        Failure { "MissingFolder", [](const TempDir& d) { return d.file("missing/out.docx"); }, "does not exist" },
        Failure { "EmptyPath", [](const TempDir&) { return std::string(); }, "no file name" },
        Failure { "TargetIsAFolder",
            [](const TempDir& d) {
                std::filesystem::create_directory(d.file("folder.docx"));
                return d.file("folder.docx");
            },
            "folder" }),
    [](const auto& info) { return info.param.name; });

TEST(SaveFailures, ReadOnlyFolder)
{
    // Directory permissions do not stop root, so the save would succeed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the failing-sink tests cover this path";
    TempDir dir;
    const auto doc = Document::open(sample(dir));
    std::filesystem::create_directory(dir.file("locked"));
    ::chmod(dir.file("locked").c_str(), 0555);
    const EngineError e = saveError(*doc, dir.file("locked/out.docx"));
    EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
    EXPECT_NE(std::string(e.what()).find("permission"), std::string::npos);
    // Nothing, not even a temporary, was created in the locked folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("locked")));
}

// The parameter is the byte count after which FailingSink fails the save.
class FullDisk : public ::testing::TestWithParam<std::size_t> { };

TEST_P(FullDisk, KeepsTheOldFileWhole)
{
    TempDir dir;
    const std::string in = sample(dir);
    const std::string original = FileBytes::read(in);
    const auto doc = Document::open(in);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });

    // Failing over the opened file must leave its bytes as they were and report the sink's
    // no-space text.
    const EngineError over = saveError(*doc, in, FailingSink::after(GetParam()));
    EXPECT_EQ(over.kind(), EngineError::Kind::WriteFailed);
    EXPECT_NE(std::string(over.what()).find("No space left"), std::string::npos) << over.what();
    EXPECT_EQ(FileBytes::read(in), original);

    // Failing into a new name must create nothing, so the folder still holds only the input.
    const EngineError fresh = saveError(*doc, dir.file("new.docx"), FailingSink::after(GetParam()));
    EXPECT_EQ(fresh.kind(), EngineError::Kind::WriteFailed);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });

    // The failed saves leave the Document usable: a plain save over the input succeeds with the
    // header emptied.
    doc->saveAs(in);
    EXPECT_EQ(PackageView(in).storyText(0, 'H', "default"), "");
}

// Zero fails before any byte is written.
INSTANTIATE_TEST_SUITE_P(AfterBytes, FullDisk, ::testing::Values(0, 1, 30, 600, 2000));

TEST(SaveFailures, SyncFailureIsAWriteFailure)
{
    // Passes every write through to the wrapped sink and fails only when the save finishes, after
    // all bytes have gone out.
    struct FailingFinish : engine::ByteSink {
        std::unique_ptr<engine::ByteSink> inner;
        void write(const char* data, std::size_t size) override { inner->write(data, size); }
        void finish() override { throw std::runtime_error("Input/output error"); }
    };
    TempDir dir;
    const auto doc = Document::open(sample(dir));
    // The decorator gets the sink the save would write to and returns the wrapper in its place.
    const EngineError e = saveError(*doc, dir.file("out.docx"), [](std::unique_ptr<engine::ByteSink> inner) {
        auto sink = std::make_unique<FailingFinish>();
        sink->inner = std::move(inner);
        return std::unique_ptr<engine::ByteSink>(std::move(sink));
    });
    // A failure at finish counts as a write failure too, and it leaves no file behind.
    EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

// Opening the damaged package succeeds; the damage surfaces when the save copies the picture, as a
// Damaged error naming that part rather than a write failure.
TEST(SaveFailures, DamagedStoredPartFailsTheSaveCleanly)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "H");
    b.image(h, "logo.png");
    DocxBuilder::Section s;
    s.refs = { { 'H', "default", h } };
    b.section(s);
    b.write(dir.file("in.docx"));
    std::string bytes = FileBytes::read(dir.file("in.docx"));
    bytes.replace(bytes.find("IDATx"), 5, "IDATy"); // stored, so its CRC no longer matches
    FileBytes::write(dir.file("in.docx"), bytes);

    const auto doc = Document::open(dir.file("in.docx"));
    const EngineError e = saveError(*doc, dir.file("out.docx"));
    EXPECT_EQ(e.kind(), EngineError::Kind::Damaged);
    EXPECT_NE(std::string(e.what()).find("logo.png"), std::string::npos);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

} // namespace

namespace {

// Opens path and empties section 0's default header, ready to save.
std::unique_ptr<Document> clearedHeader(const std::string& path)
{
    auto doc = Document::open(path);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    return doc;
}

// Saving over a file given to another user, with mode 0640 and an extended attribute, must keep
// all three on the replacement.
TEST(Replace, KeepsOwnerGroupModeAndExtendedAttributes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root (tests run as root here and in CI)";
    TempDir dir;
    const std::string path = sample(dir);
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::string note = "kept";
    // Not every file system takes user attributes, so the attribute is checked only if it was set.
    const bool xattrs = ::setxattr(path.c_str(), "user.clerestine.note", note.data(), note.size(), 0) == 0;

    clearedHeader(path)->saveAs(path);

    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    // The mask keeps the set-id and sticky bits, so any stray ones would show.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (xattrs) {
        char value[16] = {};
        EXPECT_EQ(
            ::getxattr(path.c_str(), "user.clerestine.note", value, sizeof value), static_cast<ssize_t>(note.size()));
        EXPECT_EQ(std::string(value), note);
    }
    EXPECT_EQ(Document::open(path)->storyText({ 0, StoryKind::Header, StorySlot::Default }), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

// A file that the save must refuse to replace, given by an owner and a mode.
struct ReadOnly {
    std::string name;
    uid_t owner; // -1: leave as created
    mode_t mode;
};

class ReadOnlyDocuments : public ::testing::TestWithParam<ReadOnly> { };

// The folder stays writable, so replacing the file would be possible; the save must still refuse,
// quote the path, say read-only, and leave both the bytes and the folder alone.
TEST_P(ReadOnlyDocuments, AreNotReplaced)
{
    const ReadOnly& c = GetParam();
    TempDir dir;
    const std::string path = sample(dir);
    // As root the file goes to another user with mode 0444; root could write it, so the refusal
    // has to follow the mode bits.
    if (c.owner != static_cast<uid_t>(-1)) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "giving a file to another user needs root";
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const std::string before = FileBytes::read(path);
    const auto doc = clearedHeader(path);
    const EngineError e = saveError(*doc, path);
    EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    EXPECT_EQ(FileBytes::read(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyDocuments,
    ::testing::Values(ReadOnly { "MineWithoutWritePermission", static_cast<uid_t>(-1), 0444 },
        ReadOnly { "AnotherUsersWritableByNobody", 4321, 0444 }),
    [](const auto& info) { return info.param.name; });

// Only a temporary that proves ours goes: its name sealed to that very file, and no writer
// holding it. A user's notes under a name like ours, a copy of a leftover, a name of our form
// with a seal that does not fit, and one a live writer holds all stay as they are.
TEST(TemporaryFiles, AStaleOneOfOursGoesAndNothingElseIsTouched)
{
    // Sets up one stale temporary, a copy of it, seven names near our form and one held temporary,
    // then saves over path and expects only the stale one to be gone.
    TempDir dir;
    const std::string path = sample(dir);
    // Yields inode 0 when stat fails.
    const auto inodeOf = [](const std::string& file) {
        struct stat st { };
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // A leftover of a killed save: sealed to its own file, and nobody holds it.
    FileBytes::write(dir.file("leftover"), FileBytes::read(path));
    // The name is made from the leftover's own inode, so it is sealed to that file, and nobody
    // holds it.
    const std::string stale = engine::TemporaryName::make("", inodeOf(dir.file("leftover")));
    std::filesystem::rename(dir.file("leftover"), dir.file(stale));
    // Sealed to the stale file's inode, but copy_file gives the copy a new inode, so the seal does
    // not fit.
    const std::string copied = engine::TemporaryName::make("", inodeOf(dir.file(stale)));
    std::filesystem::copy_file(dir.file(stale), dir.file(copied));
    const std::vector<std::string> others { ".clerestine-0badcafe.tmp", ".clerestine-0123abcd-00000000.tmp",
        ".clerestine-0123ABCD.tmp", ".clerestine-0123abcd.tmp.keep", ".clerestine-012.tmp", ".in.docx.123.tmp",
        "clerestine-0123abcd.tmp" };
    for (const std::string& name : others)
        FileBytes::write(dir.file(name), "user data");
    FileBytes::write(dir.file("writing"), "being written");
    const std::string live = engine::TemporaryName::make("", inodeOf(dir.file("writing")));
    std::filesystem::rename(dir.file("writing"), dir.file(live));
    // An exclusive flock on the live temporary stands for a writer still holding it during the
    // save.
    const int held = ::open(dir.file(live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    clearedHeader(path)->saveAs(path);
    ::close(held);

    // Everything but the stale temporary stays, and the user files keep their bytes.
    auto expected = others;
    expected.push_back(copied);
    expected.push_back(live);
    expected.push_back("in.docx");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    for (const std::string& name : others)
        EXPECT_EQ(FileBytes::read(dir.file(name)), "user data") << name;
}

TEST(TemporaryFiles, NeverMakeALongLegalNameFail)
{
    TempDir dir;
    const std::string name = std::string(245, 'n') + ".docx"; // 250 bytes: the file system takes up to 255
    const std::string path = dir.file(name);
    std::filesystem::rename(sample(dir), path); // the zip library writing the sample adds its own suffix
    // Saving over a 250-byte name must not fail on a temporary name built too long, and must leave
    // only the target.
    clearedHeader(path)->saveAs(path);
    EXPECT_EQ(Document::open(path)->storyText({ 0, StoryKind::Header, StorySlot::Default }), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string> { name });
}

} // namespace
