#pragma once

#include "ZipEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ArchiveFile;

// A zip archive's central directory, read by us and checked against the archive's own headers:
// its end record (ZIP64 too) is whole, every local header is where the directory says and carries
// the same name, no entry's header or data reaches into another's or into the directory (entries
// sharing stored bytes turn a small file into unbounded output). Refused as well: path-traversal
// or duplicate names, too many entries, encrypted entries, sizes beyond any document.
// Kept compact, as documents may hold tens of thousands of entries: the names in one arena, the
// entries in directory order, a sorted index for look-ups. Neither copied nor moved (entries view
// the arena).
class ZipDirectory {
public:
    // EngineError (Damaged, Hostile, Encrypted, Io) naming the archive.
    explicit ZipDirectory(const ArchiveFile& file);
    ZipDirectory(const ZipDirectory&) = delete;
    ZipDirectory& operator=(const ZipDirectory&) = delete;

    const std::vector<ZipEntry>& entries() const { return m_entries; }
    // Case-insensitive, as part names are; nullptr when absent.
    const ZipEntry* find(std::string_view name) const;

private:
    void index(const ArchiveFile& file);

    std::string m_names;
    std::vector<ZipEntry> m_entries;
    std::vector<std::uint32_t> m_byName; // entry indices, by name ignoring ASCII case
};

} // namespace engine
