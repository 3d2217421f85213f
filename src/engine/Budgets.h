#pragma once

#include "Limits.h"

#include <cstdint>
#include <string>

namespace engine {

// The bytes one document may make us read out of its archive and write into its result: a
// multiple of its size plus a floor, so a crafted package cannot make a small file cost
// without end. The defaults are Limits'; tests scale them down to show a document stopped.
struct Budgets {
    std::uint64_t readMultiple = Limits::readMultiple;
    std::uint64_t writeMultiple = Limits::writeMultiple;
    std::uint64_t floor = Limits::budgetFloor;

    std::uint64_t readFor(std::uint64_t size) const { return readMultiple * size + floor; }
    std::uint64_t writeFor(std::uint64_t size) const { return writeMultiple * size + floor; }
    // How a message names the bound: "504 times its size plus 64 MB, 70000000 bytes for this document".
    std::string describe(std::uint64_t multiple, std::uint64_t size) const
    {
        const std::uint64_t mb = 1ull << 20;
        std::string text = std::to_string(multiple) + " times its size";
        if (floor != 0)
            text
                += " plus " + (floor % mb == 0 ? std::to_string(floor / mb) + " MB" : std::to_string(floor) + " bytes");
        return text + ", " + std::to_string(multiple * size + floor) + " bytes for this document";
    }
};

} // namespace engine
