#pragma once

#include "Band.h"
#include "Protection.h"
#include "SectionLayout.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// What an RTF file holds for header and footer edits, read in one pass: its sections, its header
// and footer groups and the document properties that decide which pages show them. Throws
// EngineError naming `path` for bytes that are not RTF or do not parse.
struct Layout {
    std::vector<SectionLayout> sections;
    std::vector<Band> bands;
    bool facingPages = false; // \facingp: even pages have headers and footers of their own
    engine::Protection protection = engine::Protection::None;
    bool password = false; // lifting the protection needs one
    int codePage = 1252; // \ansicpg: what \'hh and plain bytes mean
    std::size_t end = 0; // just after the document's closing "}"

    static Layout read(std::string_view bytes, const std::string& path);
};

} // namespace rtf
