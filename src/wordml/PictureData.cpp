#include "PictureData.h"

#include <string_view>

namespace wordml {

namespace {

constexpr std::size_t npos = std::string::npos;

// The local name of the tag whose attributes hold `at`; "" when `at` is not inside a start tag.
std::string_view tagAround(const std::string& text, std::size_t at)
{
    const std::size_t open = text.rfind('<', at);
    if (open == npos || text.find('>', open) < at || text[open + 1] == '/')
        return {};
    const std::size_t end = text.find_first_of(" \t\r\n/>", open + 1);
    std::string_view name(text.data() + open + 1, end - open - 1);
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

std::string PictureData::keepUsed(std::string output, const std::vector<Removed>& removed)
{
    for (const Removed& picture : removed) {
        const std::string quoted = "\"" + picture.name + "\"";
        std::size_t firstUse = npos;
        bool defined = false;
        for (std::size_t at = output.find(quoted); at != npos && !defined; at = output.find(quoted, at + 1)) {
            if (tagAround(output, at) == "binData")
                defined = true;
            else if (firstUse == npos)
                firstUse = at;
        }
        if (defined || firstUse == npos)
            continue;
        // The w:pict holding that use: the last one opened before it.
        std::size_t pict = firstUse;
        while ((pict = output.rfind('<', pict == 0 ? 0 : pict - 1)) != npos) {
            if (tagAround(output, pict + 1) == "pict")
                break;
            if (pict == 0) {
                pict = npos;
                break;
            }
        }
        if (pict == npos)
            continue;
        const std::size_t openEnd = output.find('>', pict);
        if (openEnd == npos || output[openEnd - 1] == '/')
            continue;
        output.insert(openEnd + 1, picture.element);
    }
    return output;
}

} // namespace wordml
