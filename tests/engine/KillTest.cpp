// A process killed at any moment while replacing a document leaves it whole: the old file or the
// complete new one, which the engine opens. Kills land at random moments in a helper that replaces
// the document in a loop; the seed is printed so a failing run can be repeated.
#include "Document.h"
#include "FileBytes.h"
#include "RealCorpus.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;

namespace fs = std::filesystem;

namespace {

// Number of kill attempts per run; the loop ends early once any assertion has failed.
constexpr int kills = 40;

// Shown header texts followed by footer texts; comparing these lists tells the old document from
// the new one by content.
std::vector<std::string> texts(const std::string& path)
{
    const auto doc = Document::open(path);
    std::vector<std::string> out;
    for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
        for (const auto& ref : doc->shownStories(kind))
            out.push_back(doc->storyText(ref));
    return out;
}

// Starts the helper and returns once its first replacement is done; its pid.
pid_t startReplacing(const std::string& target, const std::string& original)
{
    // The helper's stdout becomes the pipe's write end, and the parent blocks until one byte
    // arrives on it.
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("pipe");
    // In the child, both pipe ends are closed once stdout holds a copy. If exec fails, _exit(127)
    // ends the child without running the parent's exit handlers.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::close(ready[0]);
        ::close(ready[1]);
        ::execl(CLERESTINE_REPLACE_LOOP, CLERESTINE_REPLACE_LOOP, target.c_str(), original.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent closed its write end, so if the helper dies before writing, read returns 0 and
    // does not block forever.
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // The helper is reaped before throwing, so no zombie is left behind.
    if (!started) {
        ::waitpid(pid, nullptr, 0);
        throw std::runtime_error("the replacing helper stopped before its first replacement");
    }
    return pid;
}

TEST(KilledWhileReplacing, TheDocumentIsTheOldOrTheNewOneAndOpens)
{
    CLERESTINE_REQUIRE_CORPUS();
    // The target gets a folder of its own so the scan below sees only it and temporaries. The
    // helper copies from staging, and reference holds the expected result.
    TempDir dir, staging, reference;
    const std::string target = dir.file("report.docx");
    fs::copy_file(RealCorpus::folder() + "/format-corpus/PDF-Sample-Document-Fully-Featured-Layout.docx", target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const std::string old = FileBytes::read(target);
    FileBytes::write(staging.file("original.docx"), old);
    const auto oldTexts = texts(target);
    {
        const auto doc = Document::open(target);
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : doc->shownStories(kind))
                doc->clearStory(ref);
        doc->saveAs(reference.file("new.docx"));
    }
    // The expected new document is produced once by the engine in-process; each kill must leave
    // either these bytes or the old ones.
    const std::string fresh = FileBytes::read(reference.file("new.docx"));
    const auto newTexts = texts(reference.file("new.docx"));
    // Without header or footer text to lose, old and new would read alike and the counts below
    // would mean nothing.
    ASSERT_NE(oldTexts, newTexts) << "the document must have headers or footers to lose";

    const unsigned seed = std::random_device {}();
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    // Kills land between 0 and 20 ms after the first replacement finishes.
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    // Matches the names of the engine's temporaries: ".clerestine-", two groups of 8 lowercase hex
    // digits, then ".tmp".
    const std::regex ours("\\.clerestine-[0-9a-f]{8}-[0-9a-f]{8}\\.tmp");
    int sawOld = 0, sawNew = 0, leftovers = 0;
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
        const pid_t pid = startReplacing(target, staging.file("original.docx"));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A helper that exited by itself was not interrupted, so this kill tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself: " << status;

        const std::string now = FileBytes::read(target);
        // Byte-level check: a mix of old and new, or a truncated file, fails here even if it
        // happened to open.
        EXPECT_TRUE(now == old || now == fresh) << "the document is neither the old nor the new file";
        try {
            const auto shown = texts(target);
            EXPECT_TRUE(shown == oldTexts || shown == newTexts);
            // Counts which of the two files the kill left; the sums are printed and recorded at
            // the end.
            ++(shown == oldTexts ? sawOld : sawNew);
        } catch (const EngineError& e) {
            ADD_FAILURE() << "the document no longer opens: " << e.what();
        }
        // Each replacing process removes what the one killed before it left: at most one stays.
        int present = 0;
        // Anything in the folder besides the document must look like an engine temporary.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "report.docx")
                continue;
            EXPECT_TRUE(std::regex_match(name, ours)) << "a file not of the engine's making: " << name;
            ++present;
        }
        EXPECT_LE(present, 1) << "temporaries of killed saves pile up";
        leftovers += present;
    }
    std::printf("%d kills: %d left the old document, %d the new one; %d times a temporary file was found left behind\n",
        kills, sawOld, sawNew, leftovers);
    // The counts also go into gtest's XML report as properties of this test.
    RecordProperty("old", sawOld);
    RecordProperty("new", sawNew);
    RecordProperty("leftovers", leftovers);
}

} // namespace
