// The table stream of each real legacy document replaced: by itself, which leaves the file byte
// for byte, and by itself and 100 bytes more, which patches the file without touching the rest.
#include "CompoundFile.h"
#include "FileBytes.h"
#include "OleFileStreams.h"
#include "RealCorpus.h"
#include "ReplacementCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using word97::CompoundFile;

namespace {

// The manifest's legacy Word documents, by their path in the corpus.
std::vector<std::string> legacyDocuments()
{
    std::vector<std::string> paths;
    std::ifstream manifest(RealCorpus::folder() + "/MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() > 8 && cells[8].rfind("binary Word", 0) == 0)
            paths.push_back(cells[0]);
    }
    return paths;
}

// The stream holding the document's tables: 1Table or 0Table as the main stream's flags say;
// Word 6/95 documents, which keep their tables in the main stream, have neither.
std::string tableStream(const CompoundFile& file)
{
    const auto main = file.stream("WordDocument");
    if (!main || main->size() < 0x0C)
        return "WordDocument";
    const std::string table = static_cast<unsigned char>((*main)[0x0B]) & 0x02 ? "1Table" : "0Table";
    return file.stream(table) ? table : "WordDocument";
}

struct Grown {
    std::string path, before, after, stream, bytes;
};

std::vector<Grown> grownDocuments()
{
    std::vector<Grown> grown;
    for (const std::string& path : legacyDocuments()) {
        SCOPED_TRACE(path);
        Grown g;
        g.path = path;
        g.before = FileBytes::read(RealCorpus::folder() + "/" + path);
        auto file = CompoundFile::parse(g.before);
        EXPECT_TRUE(file) << "our reader refuses it";
        if (!file)
            continue;
        g.stream = tableStream(*file);
        g.bytes = *file->stream(g.stream) + std::string(100, '\x5A');
        EXPECT_EQ(file->replaceStream(g.stream, g.bytes), "");
        g.after = file->bytes();
        grown.push_back(std::move(g));
    }
    return grown;
}

} // namespace

TEST(CompoundFileReplaceCorpus, SameBytesLeaveEachDocumentByteForByte)
{
    CLERESTINE_REQUIRE_CORPUS();
    std::size_t checked = 0;
    for (const std::string& path : legacyDocuments()) {
        SCOPED_TRACE(path);
        const std::string before = FileBytes::read(RealCorpus::folder() + "/" + path);
        auto file = CompoundFile::parse(before);
        ASSERT_TRUE(file);
        for (const char* name : { "WordDocument", "1Table", "0Table", "Data" }) {
            if (const auto bytes = file->stream(name)) {
                EXPECT_EQ(file->replaceStream(name, *bytes), "") << name;
            }
        }
        EXPECT_TRUE(file->bytes() == before);
        ++checked;
    }
    EXPECT_GT(checked, 25u);
}

TEST(CompoundFileReplaceCorpus, GrownTableStreamPatchesOnlyItsOwn)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto grown = grownDocuments();
    for (const Grown& g : grown) {
        SCOPED_TRACE(g.path + ", " + g.stream);
        expectReplaced(g.before, g.after, { { g.stream, g.bytes } });
    }
    EXPECT_GT(grown.size(), 25u);
}

TEST(CompoundFileReplaceCorpus, OleFileReadsTheGrownDocuments)
{
    CLERESTINE_REQUIRE_CORPUS();
    const auto python = OleFileStreams::interpreter();
    if (!python)
        GTEST_SKIP() << "python3 with olefile is not installed (Debian's python3-olefile; scripts/install-deps)";
    const auto grown = grownDocuments();
    for (const Grown& g : grown) {
        SCOPED_TRACE(g.path + ", " + g.stream);
        expectOleFileAgrees(*python, g.before, g.after, { { g.stream, g.bytes } });
    }
    EXPECT_GT(grown.size(), 25u);
}
