#pragma once

#include <string>

// Small Word 2003 XML documents written as Word 2003 writes them (the processing instruction,
// namespaces on the root, a section's properties in its last paragraph, the last in the body).
// Every header and footer holds a tag of its own (H1FIRST: section 1's first-page header, F2ODD:
// section 2's odd-page footer), so a test can tell every story apart.
namespace WordMlSamples {

// Facing pages; section 1 with a title page, first, even and odd headers (the odd one a table),
// first and odd footers (the odd one "Page {PAGE} of {NUMPAGES}" in a table cell, a simple and a
// complex field); its properties in a paragraph that also holds a DATE field. The body has a
// nested table and text outside ASCII. Section 2 has only an odd header of its own.
std::string facingTitle();
// Section 1 without a title page but with a first-page header of its own (H1UNUSED), an odd
// header and footer; section 2 with a title page and no first-page stories, so its first page
// shows H1UNUSED and no footer.
std::string unusedFirst();
// One section with no properties at all: no headers, no footers.
std::string noProperties();
// Prefix "ns0"; section 1 has an odd header, an odd footer written self-closing and a title page
// switched off (w:val="off"); the body's last section properties are self-closing.
std::string selfClosing();
// One section whose odd header holds a picture's data (w:binData) and whose odd footer shows the
// same picture by name only, as Word writes a picture used twice.
std::string sharedPicture();
// One section with a header, and w:documentProtection for `edit` enforced, with or without a password.
std::string protectedDocument(const std::string& edit, bool password);

} // namespace WordMlSamples
