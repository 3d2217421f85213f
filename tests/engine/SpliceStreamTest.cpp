/*
 * Checks that the streaming splicer gives the same output however its input is cut. Each test
 * feeds a fixed text in equal pieces and collects what the sink receives. It then compares that
 * output to the expected whole-text result, or expects a throw.
 */
#include "SpliceStream.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::SpliceStream;

namespace {

using Splices = std::vector<SpliceStream::Splice>;

// Feeds pieces of the given size, with the last one shorter when the size does not divide the
// text, and calls finish before out is returned.
std::string spliced(const std::string& text, const Splices& splices, std::size_t piece)
{
    std::string out;
    SpliceStream stream(splices, [&](const char* data, std::size_t size) { out.append(data, size); });
    for (std::size_t at = 0; at < text.size(); at += piece)
        stream.feed(text.data() + at, std::min(piece, text.size() - at));
    stream.finish();
    return out;
}

TEST(SpliceStream, ReplacesTheSameBytesWhereverThePiecesBreak)
{
    const std::string text = "0123456789abcdefghij";
    struct Case {
        Splices splices;
        std::string expected;
    };
    // Splices are half-open ranges with a replacement: {3, 15, ""} drops indices 3 to 14, leaving
    // "012" then "fghij".
    const Case cases[] = {
        { {}, text },
        { { { 0, 0, "<" } }, "<" + text },
        { { { 20, 20, ">" } }, text + ">" },
        { { { 0, 20, "all" } }, "all" },
        { { { 3, 15, "" } }, "012fghij" },
        { { { 2, 4, "X" }, { 4, 4, "Y" }, { 4, 9, "Z" }, { 19, 20, "!" } }, "01XYZ9abcdefghi!" },
    };
    for (const Case& c : cases) {
        for (std::size_t piece = 1; piece <= text.size(); ++piece)
            EXPECT_EQ(spliced(text, c.splices, piece), c.expected) << "pieces of " << piece;
    }
}

TEST(SpliceStream, APartShorterThanItsEditsIsAnError)
{
    // On a 10-byte text, both splices reach past the end, so splicing in pieces of 4 must throw.
    for (const SpliceStream::Splice& splice :
        { SpliceStream::Splice { 5, 12, "x" }, SpliceStream::Splice { 11, 11, "x" } })
        EXPECT_THROW(spliced("0123456789", { splice }, 4), std::runtime_error);
}

} // namespace
