#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// What a header or footer group shows a reader, from its content (the bytes after its opening
// control word): the text, one line per paragraph, tabs between cells; field results, not their
// instructions; nothing of pictures, fonts or other destinations.
struct BandText {
    std::string text; // UTF-8
    // What it shows besides text, once each in the order met: "picture", "table", "field PAGE"...
    std::vector<std::string> features;
    bool pageNumber = false; // a PAGE, NUMPAGES or SECTIONPAGES field, or \chpgn

    static BandText of(std::string_view content, int codePage);
    // A field's name as its instruction gives it: "PAGE" of " PAGE  \\* MERGEFORMAT ".
    static std::string fieldName(std::string_view instruction);
    // Whether a field of that name prints a page number (PAGE, NUMPAGES, SECTIONPAGES, any case).
    static bool isPageNumberField(std::string_view name);
};

} // namespace rtf
