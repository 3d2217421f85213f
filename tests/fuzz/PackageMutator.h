#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Mutates a zip package through its parts rather than its bytes: unpacks it, changes one part
// (its bytes with the fuzzer's own mutator, or drops, renames or duplicates it) and packs it again
// with valid CRCs, so mutations reach the XML behind the checksums. Inputs that are not zips, and a
// share of the rest, get the plain byte mutation.
class PackageMutator {
public:
    using RawMutate = std::size_t (*)(std::uint8_t* data, std::size_t size, std::size_t maxSize);
    using Parts = std::vector<std::pair<std::string, std::string>>;

    static std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed, RawMutate raw);
    // Empty if the bytes are no zip or inflate beyond a few megabytes.
    static Parts unpack(const std::uint8_t* data, std::size_t size);
    static std::string pack(const Parts& parts);
};
