#pragma once

// The real-document corpus beside the checkout (../shared/corpus/real), read in place and never
// written. A clone elsewhere has none: the tests that read it skip, naming where they looked, so
// every other test still runs; CI (.ci/run) refuses to start without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace RealCorpus {

inline std::string folder()
{
    return CLERESTINE_CORPUS_DIR;
}

inline bool present()
{
    std::error_code error;
    return std::filesystem::is_directory(folder(), error);
}

} // namespace RealCorpus

// Ends the running test (or its fixture's SetUp) as skipped when the corpus is absent.
#define CLERESTINE_REQUIRE_CORPUS()                                                                                    \
    do {                                                                                                               \
        if (!RealCorpus::present())                                                                                    \
            GTEST_SKIP() << "corpus not found at " << RealCorpus::folder();                                            \
    } while (false)
