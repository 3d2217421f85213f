// The section count read from each real legacy document equals the one its manifest records.
#include "RealCorpus.h"
#include "WordBinarySections.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

TEST(WordBinarySectionsCorpus, MatchesTheManifest)
{
    CLERESTINE_REQUIRE_CORPUS();
    std::ifstream manifest(RealCorpus::folder() + "/MANIFEST.tsv");
    ASSERT_TRUE(manifest) << "no manifest";
    std::string line;
    // The first line is the header row and is skipped.
    std::getline(manifest, line);
    int checked = 0;
    // The key must start the cell or follow "; ", so a longer key that merely ends in "sections"
    // does not match.
    const std::regex sections("(^|; )sections=([0-9]+)");
    while (std::getline(manifest, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        // Only rows with at least twelve tab-separated cells whose ninth cell starts with "binary
        // Word (Word" are checked; the first cell names the file and the twelfth holds the key
        // list.
        if (cells.size() < 12 || cells[8].rfind("binary Word (Word", 0) != 0)
            continue;
        SCOPED_TRACE(cells[0]);
        std::smatch match;
        const auto count = word97::wordBinarySectionCount(RealCorpus::folder() + "/" + cells[0]);
        if (!std::regex_search(cells[11], match, sections)) {
            EXPECT_EQ(count, std::nullopt); // encrypted or unreadable: the manifest counts none
            continue;
        }
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(*count, std::stoul(match[2].str()));
        ++checked;
    }
    // More than twenty documents must have been compared, so a manifest that is empty or filtered
    // down to nothing fails the test.
    EXPECT_GT(checked, 20);
}
