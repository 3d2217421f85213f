/*
 * Makes a uniquely named folder with mkdtemp on construction and removes it with all its contents
 * on destruction.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "clerestine-engine-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in the buffer in place, so the filled-in pattern becomes the
    // path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions are added back first, so remove_all can still clear a folder a test made
    // unwritable. Errors are ignored, so the destructor does not throw.
    std::filesystem::permissions(
        m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
