#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wordml {

// One section: the w:sectPr ending it (none for a final section the body leaves implicit),
// where its header and footer elements sit, and its title page switch.
struct SectionLayout {
    using Scope = std::vector<std::pair<std::string, std::string>>;

    bool hasProperties = false;
    std::string name; // of the w:sectPr, qualified as written
    std::size_t start = 0;
    std::size_t openEnd = 0;
    std::size_t closeStart = 0; // == openEnd .. for a self-closing one: its "/>"
    std::size_t end = 0;
    bool selfClosing = false;
    Scope scope; // namespace declarations in force inside it
    std::vector<int> bands; // indexes into Layout::bands, in file order
    std::size_t headersEnd = 0; // where a header added goes: past the last w:hdr, else openEnd
    std::size_t footersEnd = 0; // past the last w:hdr or w:ftr, else openEnd
    bool titlePage = false;
    // The w:titlePg element [first, second) when it is there; where one added goes otherwise.
    std::optional<std::pair<std::size_t, std::size_t>> titlePageSpan;
    std::size_t titlePageAt = 0;
    // A self-closing w:sectPr gets content by replacing its "/>" (at closeStart) up to end.
};

} // namespace wordml
