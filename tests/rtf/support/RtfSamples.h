#pragma once

#include <string>

// Small RTF documents written the way word processors write them, each with what tests look for
// spelled out in its comment. Every header, footer and body page carries a tag of its own as
// StructureFixture writes them (Q01HDEF: section 1's default header, Q01HFST its first page's,
// Q01HEVN and Q01HODD its even and odd pages', Q01B002: its body's second page), so that a test can
// tell every story apart, and a rendered page says which it shows.
namespace RtfSamples {

// Word's preamble: fonts, colours, styles, information and document properties; `properties`
// go after Word's own (\facingp, \formprot...).
std::string preamble(const std::string& properties = {});
// A body paragraph as Word writes it.
std::string paragraph(const std::string& text);

// One section (\sectd): a header with Unicode (\u8364, \'e9) and a picture (\pict, hex data), a
// footer "Page {PAGE} of {NUMPAGES}".
std::string singleSection();
// \titlepg: \headerf, \footerf (with a PAGE field), \header, \footer; three pages.
std::string titlePage();
// \facingp with \titlepg: \headerf, \headerl, \headerr, \footerl, \footerr.
std::string facingPages();
// Three sections: the first with a header and footer, the second with none of its own, the third
// with \titlepg, a \headerf and a header of its own; its \sect stands inside a group, as Word
// writes it.
std::string linkedSections();
// Two sections: the first with a header and footer and no title page, the second with \titlepg
// and no first-page stories of its own anywhere, so its first page is blank.
std::string blankLaterTitlePage();
// A \headerf in a section without \titlepg: written, never shown.
std::string hiddenFirstPageHeader();
// Written by hand, as small generators do: no \sectd, header and footer straight after the fonts.
std::string withoutSectd();
// \bin data holding braces, backslashes and "\sect" in a header picture and in the body, escaped
// braces in the header's text, and bytes after the document's closing brace.
std::string binaryData();

} // namespace RtfSamples
