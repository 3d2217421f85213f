// Replays inputs through the fuzz case without libFuzzer, so every run of the tests checks the
// seeds and every past finding. Arguments are files or folders (searched recursively);
// --seeds writes the builder's seed documents into a folder first and replays them too;
// --corpus FOLDER replays the real corpus, and exits 77 (skipped) when it is absent.
#include "FuzzCase.h"
#include "SeedDocuments.h"
#include "TempDir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputs(const fs::path& where)
{
    std::vector<fs::path> out;
    if (fs::is_regular_file(where))
        out.push_back(where);
    else if (fs::is_directory(where))
        for (const auto& entry : fs::recursive_directory_iterator(where))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.'
                && entry.path().extension() != ".md" && entry.path().extension() != ".tsv")
                out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    TempDir scratch;
    TempDir seeds;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seeds") {
            SeedDocuments::write(seeds.path());
            const auto found = inputs(seeds.path());
            files.insert(files.end(), found.begin(), found.end());
            continue;
        }
        if (arg == "--corpus" && i + 1 < argc) {
            const std::string corpus = argv[++i];
            if (!fs::is_directory(corpus)) {
                std::printf("corpus not found at %s\n", corpus.c_str());
                return 77;
            }
            const auto found = inputs(corpus);
            files.insert(files.end(), found.begin(), found.end());
            continue;
        }
        if (!fs::exists(arg)) {
            std::fprintf(stderr, "no such input: %s\n", arg.c_str());
            return 2;
        }
        const auto found = inputs(arg);
        files.insert(files.end(), found.begin(), found.end());
    }
    int counts[3] = { 0, 0, 0 };
    const FuzzCase fuzzCase(scratch.path());
    for (const fs::path& file : files) {
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto outcome = fuzzCase.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++counts[static_cast<int>(outcome)];
    }
    std::printf("replayed %zu inputs: %d refused, %d failed cleanly, %d saved\n", files.size(), counts[0], counts[1],
        counts[2]);
    return files.empty() ? 1 : 0;
}
