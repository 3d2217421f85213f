#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Bounds on what a package may ask of us, chosen far above any real document.
struct Limits {
    static constexpr std::uint64_t maxEntries = 65535; // what our writer emits without ZIP64
    static constexpr std::uint64_t maxXmlPart = 256ull << 20; // inflated XML we parse
    // The main part is read as a stream; these bound what that reading holds at once.
    static constexpr std::size_t maxXmlDepth = 1u << 20; // open elements
    static constexpr std::size_t maxXmlName = 64u << 10; // one element, attribute or namespace name
    static constexpr std::size_t maxKeptElement = 1u << 20; // one section's properties
    static constexpr std::size_t maxSectionBytes = 8u << 20; // all sections' properties
    static constexpr std::size_t maxSections = 50000;
    static constexpr std::uint64_t maxPackage = 4000ull << 20; // stored bytes, no ZIP64 needed
    static constexpr std::uint64_t maxDeclaredTotal = 16ull << 30; // sum of inflated sizes
    static constexpr std::uint64_t bombRatio = 250; // inflated : compressed, parts we parse
    static constexpr std::uint64_t bombFloor = 1ull << 20; // ratio applies above this
    static constexpr std::uint64_t maxCentralDirectory = 64ull << 20; // 65,535 entries with long names fit
    // Bytes one document may make us read out of its archive (inflated or raw) and write into its
    // result, as multiples of its size plus a floor. Every part is read once or twice, parsed
    // parts at most bombRatio : 1; a result copies stored bytes and adds rewritten small parts.
    static constexpr std::uint64_t readMultiple = 2 * bombRatio + 4;
    static constexpr std::uint64_t writeMultiple = 4;
    static constexpr std::uint64_t budgetFloor = 64ull << 20;
    // Rewritten parts smaller than this are stored: setting up deflate (zlib's 256 KB state)
    // costs more than saving at most a few KB.
    static constexpr std::uint64_t storeBelow = 8192;
};

} // namespace engine
