#pragma once

#include <string>
#include <vector>

namespace word97 {

// What a story's characters show a reader, in UTF-8: field codes, object anchors and other
// marks left out, paragraphs as line breaks, the closing ones trimmed.
std::string visibleText(const std::u16string& characters);
// The first word of each field's code, upper-cased ("PAGE", "FILENAME"), in order.
std::vector<std::string> fieldCodes(const std::u16string& characters);

} // namespace word97
