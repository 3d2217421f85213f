// A save that fails after any number of bytes leaves the target as it was (the old file byte for
// byte, or nothing) and no temporary file, and says which file; one that does not fail leaves the
// complete new file. Swept over every byte of a small package and densely over real ones.
#include "Document.h"
#include "DocxBuilder.h"
#include "FailingSink.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "RealCorpus.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;

namespace fs = std::filesystem;

namespace {

struct Input {
    std::string name;
    std::function<void(const std::string& path)> make;
    std::size_t step; // 1: every byte
    bool fromCorpus = false;
};

void PrintTo(const Input& input, std::ostream* os)
{
    *os << input.name;
}

void corpus(const std::string& file, const std::string& path)
{
    fs::copy_file(RealCorpus::folder() + "/" + file, path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

const std::vector<Input> inputs {
    { "Builder",
        [](const std::string& path) {
            DocxBuilder b;
            const auto h = b.text('H', "Header");
            b.image(h, "logo.png");
            b.section(DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", b.text('F', "Footer") } }));
            b.write(path);
        },
        1 },
    { "HeaderPicture", [](const std::string& path) { corpus("poi/headerPic.docx", path); }, 37, true },
    { "OddEvenFirst", [](const std::string& path) { corpus("docx4j/odd_even_different_first_page.docx", path); }, 53,
        true },
    { "LargerThanTheWriteBuffer",
        [](const std::string& path) { corpus("format-corpus/PDF-Sample-Document-Fully-Featured-Layout.docx", path); },
        257, true },
};

std::unique_ptr<Document> cleared(const std::string& path)
{
    auto doc = Document::open(path);
    for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : doc->shownStories(kind))
            doc->clearStory(ref);
    return doc;
}

// Every `step`th count, and every count near the start and the end (the central directory).
std::vector<std::size_t> counts(std::size_t size, std::size_t step)
{
    std::vector<std::size_t> out;
    for (std::size_t n = 0; n <= size + 1; ++n)
        if (n % step == 0 || n < 64 || n + 256 > size)
            out.push_back(n);
    return out;
}

std::vector<std::string> names(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> contents(const std::string& path)
{
    return fs::exists(path) ? std::optional(FileBytes::read(path)) : std::nullopt;
}

struct Sweep {
    std::string target;
    std::optional<std::string> old; // what the target held before
    std::string fresh; // what a save that succeeds writes
    std::vector<std::string> folderBefore;
};

// Saves to the target; false if it failed, which must be a write failure naming the target.
bool saved(Document& doc, const Sweep& sweep, const engine::SinkDecorator& decorate = {})
{
    try {
        doc.saveAs(sweep.target, decorate);
        return true;
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::WriteFailed);
        EXPECT_NE(std::string(e.what()).find("\"" + sweep.target + "\""), std::string::npos) << e.what();
        return false;
    }
}

// The target is the old file after a failure, the complete new one after a success (then put
// back, so the next count starts over); the folder holds what it held.
void expectWholeOrOld(const Sweep& sweep, bool success, bool mustFail)
{
    EXPECT_EQ(success, !mustFail);
    const auto now = contents(sweep.target);
    if (success) {
        EXPECT_TRUE(now == sweep.fresh) << "the target is not the complete new file";
        if (sweep.old)
            FileBytes::write(sweep.target, *sweep.old);
        else
            fs::remove(sweep.target);
    } else {
        EXPECT_TRUE(now == sweep.old) << "the target changed although the save failed";
    }
    EXPECT_EQ(names(fs::path(sweep.target).parent_path().string()), sweep.folderBefore);
}

enum class Target { NewFolder, Itself };

class SaveSweep : public ::testing::TestWithParam<std::tuple<Input, Target>> {
protected:
    void SetUp() override
    {
        if (std::get<0>(GetParam()).fromCorpus)
            CLERESTINE_REQUIRE_CORPUS();
    }
    Sweep prepare(const TempDir& dir, const TempDir& reference)
    {
        const auto& [input, target] = GetParam();
        const std::string in = dir.file("in.docx");
        input.make(in);
        m_doc = cleared(in);
        m_doc->saveAs(reference.file("new.docx"));
        Sweep sweep;
        sweep.fresh = FileBytes::read(reference.file("new.docx"));
        if (target == Target::Itself) {
            sweep.target = in;
            sweep.old = FileBytes::read(in);
        } else {
            fs::create_directory(dir.file("out"));
            sweep.target = dir.file("out/new.docx");
        }
        sweep.folderBefore = names(fs::path(sweep.target).parent_path().string());
        return sweep;
    }

    std::unique_ptr<Document> m_doc;
};

TEST_P(SaveSweep, FailingAfterAnyByteKeepsTheOldFileAndNamesTheTarget)
{
    TempDir dir, reference;
    const Sweep sweep = prepare(dir, reference);
    for (std::size_t n : counts(sweep.fresh.size(), std::get<0>(GetParam()).step)) {
        SCOPED_TRACE("failing after " + std::to_string(n) + " of " + std::to_string(sweep.fresh.size()) + " bytes");
        expectWholeOrOld(sweep, saved(*m_doc, sweep, FailingSink::after(n)), n < sweep.fresh.size());
        if (HasFailure())
            break;
    }
}

// The same through the real file: the system refuses to grow it past a limit.
TEST_P(SaveSweep, TheDeviceRefusingToGrowTheFileKeepsTheOldFile)
{
    TempDir dir, reference;
    const Sweep sweep = prepare(dir, reference);
    const std::size_t size = sweep.fresh.size();
    for (std::size_t limit : { std::size_t(0), std::size_t(1), size / 2, size - 1, size }) {
        SCOPED_TRACE("files limited to " + std::to_string(limit) + " of " + std::to_string(size) + " bytes");
        bool success = false;
        {
            const FileSizeLimit cap(limit);
            success = saved(*m_doc, sweep);
        }
        expectWholeOrOld(sweep, success, limit < size);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveSweep,
    ::testing::Combine(::testing::ValuesIn(inputs), ::testing::Values(Target::NewFolder, Target::Itself)),
    [](const auto& info) {
        return std::get<0>(info.param).name
            + (std::get<1>(info.param) == Target::Itself ? "OverItself" : "IntoNewFolder");
    });

} // namespace
