// Saving writes the whole file or nothing: a failed save leaves the target as it was and nothing
// beside it.
#include "FailingSink.h"
#include "FileBytes.h"
#include "RtfDocument.h"
#include "RtfSamples.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::StoryKind;
using engine::StorySlot;

TEST(RtfSave, AFailedSaveLeavesTheTargetAsItWas)
{
    TempDir dir;
    const std::string path = dir.file("doc.rtf");
    const std::string input = RtfSamples::singleSection();
    FileBytes::write(path, input);
    auto document = rtf::RtfDocument::open(path);
    // Section 0's header is emptied first so that a successful save would change the file, which
    // lets the checks below tell a partial write from none.
    document->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    // The full output size is measured by saving into a separate folder, so that dir only ever
    // holds doc.rtf and the entries check below stays exact.
    const std::size_t size = [&] {
        TempDir elsewhere;
        document->saveAs(elsewhere.file("whole.rtf"));
        return FileBytes::read(elsewhere.file("whole.rtf")).size();
    }();
    // Failing at the first byte, in the middle, and at the last.
    for (const std::size_t budget : { std::size_t(0), size / 2, size - 1 }) {
        // Each budget must end in a WriteFailed error whose message quotes the target path. The
        // file's bytes must still equal the input, with no other entry left in the folder.
        try {
            document->saveAs(path, FailingSink::after(budget));
            ADD_FAILURE() << "saved with " << budget << " bytes";
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.kind(), engine::EngineError::Kind::WriteFailed);
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
        }
        EXPECT_EQ(FileBytes::read(path), input);
        EXPECT_EQ(dir.entries(), std::vector<std::string> { "doc.rtf" });
    }
    // Then it saves, over the file it came from.
    document->saveAs(path);
    EXPECT_NE(FileBytes::read(path), input);
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "doc.rtf" });
    // Reopening the saved file reads section 0's default header as empty, so the in-memory edit
    // survived the three failed saves.
    EXPECT_EQ(rtf::RtfDocument::open(path)->storyText({ 0, StoryKind::Header, StorySlot::Default }), "");
}

TEST(RtfSave, AMissingFolderIsNamed)
{
    // The target sits in a subfolder that was never created. The error must quote that full target
    // path, and nothing, not even the folder, may appear beside doc.rtf.
    TempDir dir;
    const std::string path = dir.file("doc.rtf");
    FileBytes::write(path, RtfSamples::titlePage());
    auto document = rtf::RtfDocument::open(path);
    const std::string target = dir.file("gone/doc.rtf");
    try {
        document->saveAs(target);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(e.kind(), engine::EngineError::Kind::WriteFailed);
        EXPECT_NE(std::string(e.what()).find("\"" + target + "\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string> { "doc.rtf" });
}

} // namespace
