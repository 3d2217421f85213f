// Saving replaces the target whole or not at all, and every failure names the file.
#include "Document.h"
#include "DocxBuilder.h"
#include "FileBytes.h"
#include "FailingSink.h"
#include "PackageView.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;
using engine::StorySlot;

namespace {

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

    doc->clearStory({ 0, StoryKind::Footer, StorySlot::Default });
    doc->saveAs(in);
    EXPECT_EQ(PackageView(in).storyText(0, 'F', "default"), "");
    EXPECT_EQ(PackageView(in).problems(), std::vector<std::string>());
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
    struct stat st {};
    ::stat(in.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

struct Failure {
    std::string name;
    std::function<std::string(const TempDir&)> target;
    std::string detail;
};

void PrintTo(const Failure& c, std::ostream* os)
{
    *os << c.name;
}

class SaveFailures : public ::testing::TestWithParam<Failure> {};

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
    if (GetParam().name == "TargetIsAFolder")
        expected.insert(expected.begin(), "folder.docx");
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveFailures,
    ::testing::Values(Failure { "MissingFolder", [](const TempDir& d) { return d.file("missing/out.docx"); }, "does not exist" },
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
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the failing-sink tests cover this path";
    TempDir dir;
    const auto doc = Document::open(sample(dir));
    std::filesystem::create_directory(dir.file("locked"));
    ::chmod(dir.file("locked").c_str(), 0555);
    const EngineError e = saveError(*doc, dir.file("locked/out.docx"));
    EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
    EXPECT_NE(std::string(e.what()).find("permission"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("locked")));
}

class FullDisk : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FullDisk, KeepsTheOldFileWhole)
{
    TempDir dir;
    const std::string in = sample(dir);
    const std::string original = FileBytes::read(in);
    const auto doc = Document::open(in);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });

    const EngineError over = saveError(*doc, in, FailingSink::after(GetParam()));
    EXPECT_EQ(over.kind(), EngineError::Kind::WriteFailed);
    EXPECT_NE(std::string(over.what()).find("No space left"), std::string::npos) << over.what();
    EXPECT_EQ(FileBytes::read(in), original);

    const EngineError fresh = saveError(*doc, dir.file("new.docx"), FailingSink::after(GetParam()));
    EXPECT_EQ(fresh.kind(), EngineError::Kind::WriteFailed);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });

    doc->saveAs(in);
    EXPECT_EQ(PackageView(in).storyText(0, 'H', "default"), "");
}

INSTANTIATE_TEST_SUITE_P(AfterBytes, FullDisk, ::testing::Values(0, 1, 30, 600, 2000));

TEST(SaveFailures, SyncFailureIsAWriteFailure)
{
    struct FailingFinish : engine::ByteSink {
        std::unique_ptr<engine::ByteSink> inner;
        void write(const char* data, std::size_t size) override { inner->write(data, size); }
        void finish() override { throw std::runtime_error("Input/output error"); }
    };
    TempDir dir;
    const auto doc = Document::open(sample(dir));
    const EngineError e = saveError(*doc, dir.file("out.docx"), [](std::unique_ptr<engine::ByteSink> inner) {
        auto sink = std::make_unique<FailingFinish>();
        sink->inner = std::move(inner);
        return std::unique_ptr<engine::ByteSink>(std::move(sink));
    });
    EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "in.docx" });
}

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
