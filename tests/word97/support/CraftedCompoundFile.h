#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compound files (the container of .doc) written byte by byte: streams under 4096 bytes go to the
// mini stream, larger ones to sectors of their own. The allocation table comes first, in
// consecutive sectors from sector 0, so a test can break a chain by writing at
// sector size + 4 × sector; the directory follows it (after the DIFAT sectors of a large file).
class CraftedCompoundFile {
public:
    struct Entry {
        std::string name;
        std::string data; // a stream's bytes; ignored for a storage
        bool storage = false;
        int parent = -1; // index of the storage entry it lies in; -1 for the root
    };
    struct Options {
        unsigned sectorShift = 9; // 9: version 3, 512-byte sectors; 12: version 4, 4096-byte sectors
        // Free sectors at the end until the allocation table has an entry for no further sector.
        bool fullTable = false;
    };
    static std::string build(const std::vector<Entry>& entries);
    static std::string build(const std::vector<Entry>& entries, const Options& options);
    // The first sector of the regular (not mini) stream at entries[index] in what build() gave.
    static std::uint32_t firstSectorOf(const std::vector<Entry>& entries, std::size_t index);
    // A Word main stream whose file information block points at a section table of `sections`
    // entries: Word 97 and later (table in "1Table") or Word 6/95 (table in the main stream).
    static std::string wordMainStream(std::size_t sections, bool word6, std::uint16_t flags = 0x0200);
    static std::string sectionTable(std::size_t sections);
};
