#pragma once

#include "Band.h"
#include "Protection.h"
#include "SectionLayout.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wordml {

// Where a Word 2003 XML document keeps what header and footer edits touch, read in one pass of
// the .docx engine's XML scanner: every w:sectPr of the body in document order (in paragraphs'
// properties, the body's own last; never inside a revision's old properties), each with its
// w:hdr and w:ftr elements and w:titlePg, and from w:docPr the facing pages and the protection.
struct Layout {
    std::vector<SectionLayout> sections; // the last one may be implicit (no w:sectPr)
    std::vector<Band> bands;
    bool evenAndOddHeaders = false;
    engine::Protection protection = engine::Protection::None;
    bool password = false;
    std::size_t bodyCloseStart = 0; // where an implicit last section's properties go ("/>" of <w:body/>)
    std::size_t bodyEnd = 0;
    bool bodySelfClosing = false;
    std::string bodyName; // qualified, as written
    SectionLayout::Scope bodyScope;

    // `text` is the whole document as UTF-8. Throws EngineError naming `path`: NotWord when the
    // root is not w:wordDocument, Damaged for broken XML or no w:body, Hostile as the scanner says.
    static Layout read(std::string_view text, const std::string& path);
};

} // namespace wordml
