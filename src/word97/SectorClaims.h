#pragma once

#include <cstdint>
#include <vector>

namespace word97 {

// Which sectors (or mini sectors) the chains of a compound file pass through, to tell whether two
// chains share one: patching a shared sector would change a stream that was not replaced.
class SectorClaims {
public:
    explicit SectorClaims(std::uint64_t units);

    // False when the unit lies outside or was claimed before.
    bool claim(std::uint32_t unit);
    bool claim(const std::vector<std::uint32_t>& units);
    // Claims the first `count` units of the chain from `start` through `table`, as far as it stays in
    // range (a broken chain is no one's business but its stream's); false when it reaches a unit
    // claimed before, its own included.
    bool claimChain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count);
    // One past the highest unit claimed; 0 when none.
    std::uint64_t end() const { return m_end; }

private:
    std::vector<bool> m_claimed;
    std::uint64_t m_end = 0;
};

} // namespace word97
