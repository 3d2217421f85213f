#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace word97 {

class CompoundFile;

// How many sections a Word 97–2003 or Word 6/95 document (.doc) has, read from its own section
// table; nullopt for a file that is not such a document or cannot be read so (encrypted,
// damaged, Word 2, larger than we read).
std::optional<std::size_t> wordBinarySectionCount(const std::string& path);
std::optional<std::size_t> wordBinarySectionCount(const CompoundFile& file);

} // namespace word97
