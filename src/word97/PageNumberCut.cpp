/*
 * Works out which character ranges to delete from a header or footer story so that only the
 * paragraphs printing a page number survive, or why that cannot be done. A first pass walks the
 * story up to its guard mark, splits it into paragraphs at each '\r' or cell mark, and tracks how
 * deeply fields are nested so that no kept paragraph starts or ends inside a field. A second pass
 * turns the gaps between kept paragraphs into merged removal ranges and also strips pictures and
 * shape anchors that lie outside fields within kept paragraphs. Whenever `refusal` is set,
 * `removed` is returned empty.
 */
#include "PageNumberCut.h"

#include "WordText.h"

namespace word97 {

namespace {

constexpr char16_t fieldBegin = 0x13, fieldEnd = 0x15, picture = 0x01, shapeAnchor = 0x08, cellMark = 0x07;

// True when any code that fieldCodes yields for the paragraph equals PAGE, NUMPAGES or
// SECTIONPAGES exactly.
bool printsPageNumber(const std::u16string& paragraph)
{
    for (const std::string& code : fieldCodes(paragraph))
        if (code == "PAGE" || code == "NUMPAGES" || code == "SECTIONPAGES")
            return true;
    return false;
}

} // namespace

PageNumberCut PageNumberCut::of(
    const std::u16string& characters, const std::function<std::string(std::size_t mark)>& paragraphRefusal)
{
    PageNumberCut cut;
    if (characters.empty())
        return cut;
    // The last character is the guard mark: the loop never treats it as a paragraph end, and the
    // final removal stops before it, so it always stays.
    const std::size_t guard = characters.size() - 1;
    std::vector<std::pair<std::size_t, std::size_t>> kept; // [first, past the mark)
    std::size_t start = 0;
    // `depth` counts fields still open at i and never drops below zero on a stray end;
    // `depthAtStart` is that count where the current paragraph began.
    int depth = 0, depthAtStart = 0;
    for (std::size_t i = 0; i < guard; ++i) {
        const char16_t c = characters[i];
        if (c == fieldBegin)
            ++depth;
        else if (c == fieldEnd && depth > 0)
            --depth;
        if (c != u'\r' && c != cellMark)
            continue;
        // The paragraph includes its own mark.
        const std::u16string paragraph = characters.substr(start, i + 1 - start);
        if (printsPageNumber(paragraph)) {
            if (depthAtStart != 0 || depth != 0) {
                cut.refusal = "a page number stands in a field that reaches over several paragraphs";
                return cut;
            }
            // A cell mark is refused outright; only a '\r' mark is handed to the callback, with
            // the mark's offset.
            std::string why = c == cellMark ? "a page number stands in a table" : paragraphRefusal(i);
            if (!why.empty()) {
                cut.refusal = std::move(why);
                return cut;
            }
            kept.emplace_back(start, i + 1);
        }
        start = i + 1;
        depthAtStart = depth;
    }

    // Skips empty ranges and joins a range to the previous one when they touch, so remove(3,5)
    // then remove(5,7) leaves a single [3,7).
    const auto remove = [&cut](std::size_t from, std::size_t to) {
        if (from >= to)
            return;
        if (!cut.removed.empty() && cut.removed.back().second == from)
            cut.removed.back().second = static_cast<std::uint32_t>(to);
        else
            cut.removed.emplace_back(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    };
    // `at` is the end of the last kept paragraph handled, so everything between it and the next
    // kept paragraph goes.
    std::size_t at = 0;
    for (const auto& [first, past] : kept) {
        remove(at, first);
        // Pictures and the anchors of shapes go from a kept paragraph too, unless a field holds them.
        int inField = 0;
        // Counting restarts at zero here because a kept paragraph is known to start outside any
        // field.
        for (std::size_t i = first; i < past; ++i) {
            const char16_t c = characters[i];
            if (c == fieldBegin)
                ++inField;
            else if (c == fieldEnd && inField > 0)
                --inField;
            else if ((c == picture || c == shapeAnchor) && inField == 0)
                remove(i, i + 1);
            else if (c == picture || c == shapeAnchor) {
                cut.refusal = c == picture ? "a picture beside a page number stands in a field"
                                           : "a shape beside a page number is anchored in a field";
                // Ranges gathered so far are dropped so that a refused cut carries none.
                cut.removed.clear();
                return cut;
            }
        }
        at = past;
    }
    // What follows the last kept paragraph goes, its closing mark with it, so that no empty
    // paragraph trails the kept ones; with none kept, the last paragraph's mark stays.
    remove(at, kept.empty() && guard > 0 ? guard - 1 : guard);
    return cut;
}

} // namespace word97
