#pragma once

#include <map>
#include <string>
#include <vector>

// Test-side zip access through libzip directly, independent of the engine's own zip code.
class ZipFile {
public:
    struct Entry {
        std::string name;
        std::string data;
        bool store = false;
    };
    // Writes `entries` in order as a new archive at `path`.
    static void write(const std::string& path, const std::vector<Entry>& entries);
    // Every entry's inflated bytes by name, in archive order; throws std::runtime_error.
    static std::vector<std::pair<std::string, std::string>> readAll(
        const std::string& path, bool checkConsistency = true);
    // Every entry's stored (compressed) bytes by name.
    static std::map<std::string, std::string> readRaw(const std::string& path);
};
