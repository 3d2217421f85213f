/*
 * Keeps one flag per sector or mini sector and the end past the highest one claimed. Claims fail
 * on a unit out of range or claimed before. claimChain follows `table` from `start` and claims
 * each unit it reaches.
 */
#include "SectorClaims.h"

namespace word97 {

SectorClaims::SectorClaims(std::uint64_t units)
    : m_claimed(static_cast<std::size_t>(units), false)
{
}

bool SectorClaims::claim(std::uint32_t unit)
{
    if (unit >= m_claimed.size() || m_claimed[unit])
        return false;
    m_claimed[unit] = true;
    if (unit >= m_end)
        m_end = static_cast<std::uint64_t>(unit) + 1;
    return true;
}

bool SectorClaims::claim(const std::vector<std::uint32_t>& units)
{
    for (std::uint32_t unit : units)
        if (!claim(unit))
            return false;
    return true;
}

bool SectorClaims::claimChain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::uint64_t count)
{
    std::uint32_t unit = start;
    // The walk stops without failing when the next unit is out of range, when it lies beyond
    // `table`, or once `count` units are claimed.
    for (std::uint64_t n = 0; n < count && unit < m_claimed.size(); ++n) {
        if (!claim(unit))
            return false;
        if (unit >= table.size())
            break;
        unit = table[unit];
    }
    return true;
}

} // namespace word97
