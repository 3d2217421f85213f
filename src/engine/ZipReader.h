#pragma once

#include "Budgets.h"
#include "EngineError.h"
#include "ZipEntry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

// Read access to a zip archive that refuses what could hurt us: path-traversal or duplicate
// names, too many entries, encrypted entries. Inflating is capped in size and in ratio to the
// stored size (zip bombs); raw copies stream. Entries must not share stored bytes, and all that is
// read out of the archive, inflated or raw, is bounded by a multiple of its size (Budgets).
// Every failure is an EngineError naming the archive.
class ZipReader {
public:
    explicit ZipReader(const std::string& path, const Budgets& budgets = {});
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<ZipEntry>& entries() const { return m_entries; }
    // Case-insensitive, as part names are; nullptr when absent.
    const ZipEntry* find(std::string_view name) const;

    // The inflated bytes; Hostile when they would exceed `cap` or the zip-bomb ratio.
    std::string inflate(const ZipEntry& entry, std::size_t cap) const;
    // The same, passed to `out` in pieces as they are inflated (a failure may come after some).
    void stream(const ZipEntry& entry, std::size_t cap, const std::function<void(const char*, std::size_t)>& out) const;
    // Streams the stored (still compressed) bytes to `out`.
    void copyRaw(const ZipEntry& entry, const std::function<void(const char*, std::size_t)>& out) const;

    const std::string& path() const { return m_path; }
    // The archive's size in bytes.
    std::uint64_t size() const { return m_size; }
    // Starts a new allowance of bytes read (each save of the same document gets its own).
    void renewReadBudget();
    const Budgets& budgets() const { return m_budgets; }

private:
    void check(const ZipEntry& entry) const;
    // Streams an entry's bytes (stored bytes when `raw`) to `out`; returns how many there were.
    std::uint64_t read(const ZipEntry& entry, bool raw, const std::function<void(const char*, std::size_t)>& out) const;
    [[noreturn]] void fail(EngineError::Kind kind, const std::string& detail) const;

    struct Closer {
        void operator()(zip* archive) const;
    };

    std::string m_path;
    std::unique_ptr<zip, Closer> m_zip;
    std::vector<ZipEntry> m_entries;
    std::unordered_map<std::string, std::size_t> m_byName;
    std::uint64_t m_size = 0;
    Budgets m_budgets;
    mutable std::uint64_t m_readLeft = 0;
};

} // namespace engine
