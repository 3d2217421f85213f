/*
 * Reads and writes PLCs and edits their positions in place, keeping one more position than there
 * are data elements. Dropping an element removes its starting position together with it.
 * copyElements rebuilds both vectors from a merged, sorted list.
 */
#include "Plc.h"

#include "LittleEndian.h"

#include <algorithm>

namespace word97 {

std::optional<Plc> Plc::parse(std::string_view bytes, std::size_t dataSize)
{
    // The size must be 4 + n × (4 + dataSize): with dataSize 8, 28 bytes gives n = 2, positions at
    // bytes 0, 4 and 8, and elements at 12 and 20.
    if (bytes.size() < 4 || (bytes.size() - 4) % (4 + dataSize) != 0)
        return std::nullopt;
    const std::size_t n = (bytes.size() - 4) / (4 + dataSize);
    Plc plc;
    plc.cps.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        plc.cps.push_back(le32(bytes, 4 * i));
        // Equal neighbouring positions are allowed, so elements may be empty.
        if (i > 0 && plc.cps[i] < plc.cps[i - 1])
            return std::nullopt;
    }
    const std::size_t dataAt = 4 * (n + 1);
    for (std::size_t i = 0; i < n; ++i)
        plc.data.emplace_back(bytes.substr(dataAt + i * dataSize, dataSize));
    return plc;
}

std::string Plc::bytes() const
{
    std::string out;
    for (std::uint32_t cp : cps)
        appendLe32(out, cp);
    for (const std::string& element : data)
        out += element;
    return out;
}

// With from 5 and to 9, positions 3, 7 and 12 become 3, 5 and 8.
void Plc::removeRange(std::uint32_t from, std::uint32_t to)
{
    for (std::uint32_t& cp : cps)
        cp = shiftedPosition(cp, from, to);
}

void Plc::dropElementsWithin(std::uint32_t from, std::uint32_t to)
{
    // Walking backwards means that erasing at i never shifts an index still to be visited; erasing
    // cps[i] makes the previous element end where the dropped one did, and empty elements stay.
    for (std::size_t i = data.size(); i-- > 0;)
        if (cps[i] >= from && cps[i + 1] <= to && cps[i] < cps[i + 1]) {
            cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(i));
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void Plc::dropElementsStartingWithin(std::uint32_t from, std::uint32_t to)
{
    // The same backward erase as above, tested on the element's starting position alone.
    for (std::size_t i = data.size(); i-- > 0;)
        if (cps[i] >= from && cps[i] < to) {
            cps.erase(cps.begin() + static_cast<std::ptrdiff_t>(i));
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void Plc::shiftFrom(std::uint32_t first, std::uint32_t count)
{
    for (std::uint32_t& cp : cps)
        if (cp >= first)
            cp += count;
}

// Every original is kept and copies with a position in range are added shifted; stable_sort puts
// an original before a copy at the same position, and the last position is carried over unchanged.
void Plc::copyElements(std::uint32_t from, std::uint32_t to, std::uint32_t at)
{
    std::vector<std::pair<std::uint32_t, std::string>> elements;
    for (std::size_t i = 0; i < data.size(); ++i) {
        elements.emplace_back(cps[i], data[i]);
        if (cps[i] >= from && cps[i] < to)
            elements.emplace_back(cps[i] - from + at, data[i]);
    }
    std::stable_sort(elements.begin(), elements.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::uint32_t last = cps.back();
    cps.clear();
    data.clear();
    for (auto& [cp, element] : elements) {
        cps.push_back(cp);
        data.push_back(std::move(element));
    }
    cps.push_back(last);
}

} // namespace word97
