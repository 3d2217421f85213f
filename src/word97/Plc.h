#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word97 {

// A PLC: n + 1 character positions followed by n data elements of one fixed size, the form of
// most position tables in a Word binary file.
struct Plc {
    std::vector<std::uint32_t> cps;
    std::vector<std::string> data;

    // nullopt when `bytes` is not a whole PLC with elements of `dataSize` bytes and ascending CPs.
    static std::optional<Plc> parse(std::string_view bytes, std::size_t dataSize);
    std::string bytes() const;

    // Every CP moved as removing the characters [from, to) moves it: those inside land on `from`.
    void removeRange(std::uint32_t from, std::uint32_t to);
    // Drops the elements whose text lies wholly in [from, to) and is not empty.
    void dropElementsWithin(std::uint32_t from, std::uint32_t to);
    // Drops the elements whose own CP lies in [from, to).
    void dropElementsStartingWithin(std::uint32_t from, std::uint32_t to);
    // Every CP at or after `first` moved on by `count`, as inserting characters there moves it.
    void shiftFrom(std::uint32_t first, std::uint32_t count);
    // Adds a copy of each element whose CP lies in [from, to), at that CP moved by `at - from`;
    // no element may already lie in [at, at + to - from).
    void copyElements(std::uint32_t from, std::uint32_t to, std::uint32_t at);
};

// Where a CP goes when [from, to) is removed.
inline std::uint32_t shiftedPosition(std::uint32_t cp, std::uint32_t from, std::uint32_t to)
{
    return cp < from ? cp : cp < to ? from : cp - (to - from);
}

} // namespace word97
