#pragma once

#include <cstddef>
#include <cstdint>

// Where a compound file keeps what we read and patch, and the marks its tables use.
namespace word97::cfb {

// Allocation table values: a sector number up to MaxRegular, or one of the marks.
constexpr std::uint32_t MaxRegular = 0xFFFFFFFA;
constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;

// Header fields.
constexpr std::size_t FatCount = 0x2C;
constexpr std::size_t FirstDirectory = 0x30;
constexpr std::size_t MiniCutoff = 0x38;
constexpr std::size_t FirstMiniFat = 0x3C;
constexpr std::size_t MiniFatCount = 0x40;
constexpr std::size_t FirstDifat = 0x44;
constexpr std::size_t DifatCount = 0x48;
constexpr std::size_t HeaderFatList = 0x4C;
constexpr std::size_t HeaderFatSlots = 109;

// Directory entries.
constexpr std::uint32_t EntrySize = 128;
constexpr std::size_t EntryStart = 116;
constexpr std::size_t EntrySizeLow = 120;
constexpr std::size_t EntrySizeHigh = 124;
constexpr std::uint8_t StorageType = 1, StreamType = 2, RootType = 5;

constexpr std::uint32_t StandardMiniCutoff = 4096;

} // namespace word97::cfb
