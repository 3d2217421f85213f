#pragma once

#include <string>
#include <vector>

// Zip archives written byte by byte (stored entries), for layouts no zip library writes: entries
// whose stored bytes overlap, central records pointing where no local header is, ZIP64 records
// and data descriptors where a library would not need them.
class CraftedZip {
public:
    struct Entry {
        std::string name;
        std::string data;
    };
    // A central record with no local record of its own: it points `skip` bytes past the start of
    // the local record of entry `at` and claims `data`'s size and checksum.
    struct Alias {
        std::string name;
        std::string data;
        std::string at;
        std::size_t skip = 0;
    };
    struct Options {
        bool zip64; // every central record through ZIP64 fields, and a ZIP64 end record
        bool descriptors; // sizes and checksums in data descriptors after the data
    };

    // One local record (header and data), as it would stand in an archive.
    static std::string local(const Entry& entry, bool descriptor = false);
    // The whole archive.
    static std::string archive(
        const std::vector<Entry>& entries, const std::vector<Alias>& aliases = {}, const Options& options = {});
    // The entries of the package at `path`, inflated, in archive order.
    static std::vector<Entry> entriesOf(const std::string& path);
    static void save(const std::string& path, const std::string& bytes);
};
