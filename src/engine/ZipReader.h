#pragma once

#include "ArchiveFile.h"
#include "Budgets.h"
#include "EngineError.h"
#include "ZipDirectory.h"
#include "ZipEntry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Read access to a zip archive whose directory passed ZipDirectory's checks. Entries are stored
// or deflated (the only methods packages use); inflating is capped in size and in ratio to the
// stored size (zip bombs) and checked against the entry's CRC; raw copies stream. All that is
// read out of the archive, inflated or raw, is bounded by a multiple of its size (Budgets).
// Every failure is an EngineError naming the archive.
class ZipReader {
public:
    // Whoever must see what the file is before its directory is read (FormatSniffer).
    using FirstLook = std::function<void(const ArchiveFile&)>;

    explicit ZipReader(const std::string& path, const Budgets& budgets = {}, const FirstLook& first = {});
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<ZipEntry>& entries() const { return m_directory.entries(); }
    // Case-insensitive, as part names are; nullptr when absent.
    const ZipEntry* find(std::string_view name) const { return m_directory.find(name); }

    // The inflated bytes; Hostile when they would exceed `cap` or the zip-bomb ratio.
    std::string inflate(const ZipEntry& entry, std::size_t cap) const;
    // The same, passed to `out` in pieces as they are inflated (a failure may come after some).
    void stream(const ZipEntry& entry, std::size_t cap, const std::function<void(const char*, std::size_t)>& out) const;
    // Streams the stored (still compressed) bytes to `out`.
    void copyRaw(const ZipEntry& entry, const std::function<void(const char*, std::size_t)>& out) const;

    const std::string& path() const { return m_file.path(); }
    // The archive's size in bytes.
    std::uint64_t size() const { return m_file.size(); }
    // Starts a new allowance of bytes read (each save of the same document gets its own).
    void renewReadBudget();
    const Budgets& budgets() const { return m_budgets; }

private:
    void check(const ZipEntry& entry) const;
    // Streams an entry's bytes (stored bytes when `raw`) to `out`; returns how many there were.
    std::uint64_t read(const ZipEntry& entry, bool raw, const std::function<void(const char*, std::size_t)>& out) const;
    [[noreturn]] void fail(EngineError::Kind kind, const std::string& detail) const;

    // Passes `n` bytes read out of the archive to `out`, within the read budget.
    void pass(const char* data, std::size_t n, const std::function<void(const char*, std::size_t)>& out) const;

    ArchiveFile m_file;
    ZipDirectory m_directory;
    Budgets m_budgets;
    mutable std::uint64_t m_readLeft = 0;
};

} // namespace engine
