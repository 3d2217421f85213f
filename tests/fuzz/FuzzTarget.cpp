// libFuzzer entry: the engine's whole path over every input (see FuzzCase.h for the rule).
#include "FuzzCase.h"
#include "PackageMutator.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// RAM-backed when possible: every input is written, saved and read back.
struct Scratch {
    Scratch()
    {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        std::string pattern = (base / "clerestine-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const FuzzCase& fuzzCase()
{
    static const Scratch scratch;
    static const FuzzCase instance(scratch.path);
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzCase().run(data, size);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    return PackageMutator::mutate(data, size, maxSize, seed, LLVMFuzzerMutate);
}
