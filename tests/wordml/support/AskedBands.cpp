/*
 * Compares a document before and after an edit, reading both through WordMlPages. Bytes outside
 * the bands and the section count must stay the same. Each shown story of a removed kind must be
 * empty, and every other story must be unchanged. When only the first page is asked, page 1 is
 * checked on its own and every other page must show what it showed.
 */
#include "AskedBands.h"

#include "WordMlPages.h"

#include <gtest/gtest.h>

void AskedBands::expectDone(const std::string& input, const std::string& output) const
{
    const WordMlPages before(input), after(output);
    EXPECT_EQ(WordMlPages::outsideBands(output), WordMlPages::outsideBands(input));
    ASSERT_EQ(after.sections(), before.sections());
    const auto removed = [&](const std::string& band) { return band == "hdr" ? headers : footers; };
    for (const std::string band : { "hdr", "ftr" }) {
        SCOPED_TRACE(band);
        if (firstPageOnly) {
            EXPECT_TRUE(after.titlePage(0));
            // Page 1 showed the first-page story if section 0 already had a title page, else its
            // odd story.
            const std::string pageOne = before.shows(0, band, before.titlePage(0) ? "first" : "odd");
            EXPECT_EQ(after.shows(0, band, "first"), removed(band) ? "" : pageOne);
        }
        for (int s = 0; s < before.sections(); ++s) {
            if (s > 0 || !firstPageOnly) {
                EXPECT_EQ(after.titlePage(s), before.titlePage(s)) << s;
            }
            for (const std::string& type : before.typesShown(s)) {
                if (firstPageOnly && s == 0 && type == "first")
                    continue; // page 1, checked above
                const std::string expected = removed(band) && !firstPageOnly ? "" : before.shows(s, band, type);
                EXPECT_EQ(after.shows(s, band, type), expected) << "section " << s << " " << type;
            }
        }
    }
}
