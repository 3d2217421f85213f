/*
 * Compares two renderings of a document page by page as text. Each page is reduced to trimmed,
 * non-empty lines with runs of blanks collapsed, and every line of the plain rendering goes into
 * one shared pool. Each line of a kept page is matched off against that pool, and whatever is left
 * over must read as a page number. A page passes only if one of those leftover lines also carries
 * that page's own number.
 */
#include "PageNumberLines.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

// Splits on newlines and collapses each run of spaces, tabs and carriage returns into one space,
// dropping blanks at either end: "  Page\t 3 \r" becomes "Page 3", and a line of only blanks is
// left out.
std::vector<std::string> linesOf(const std::string& page)
{
    std::vector<std::string> lines;
    std::istringstream in(page);
    // Spacing between words follows the page's layout, not the line's text.
    for (std::string line; std::getline(in, line);) {
        std::string simple;
        for (const char c : line) {
            const bool space = c == ' ' || c == '\t' || c == '\r';
            if (!space)
                simple += c;
            else if (!simple.empty() && simple.back() != ' ')
                simple += ' ';
        }
        if (!simple.empty() && simple.back() == ' ')
            simple.pop_back();
        if (!simple.empty())
            lines.push_back(simple);
    }
    return lines;
}

} // namespace

bool PageNumberLines::isPageNumber(const std::string& line)
{
    // Static, so the pattern is compiled once; icase also accepts "PAGE" or "OF". A number may
    // carry an optional "Page " before it, an optional '-' or the other listed dash bytes on
    // either side, and an optional "of N" or "/ N" tail. "- 2 -" and "2/2" therefore match, while
    // "Chapter 2" does not.
    static const std::regex pattern(
        R"(^\s*(Page\s+)?(-|\xE2\x80\x93)?\s*\d+\s*(-|\xE2\x80\x93)?(\s*(of|/)\s*\d+)?\s*$)", std::regex::icase);
    return std::regex_match(line, pattern);
}

std::vector<std::string> PageNumberLines::problems(
    const std::vector<std::string>& plain, const std::vector<std::string>& kept, int firstNumber)
{
    std::vector<std::string> found;
    if (plain.size() != kept.size())
        found.push_back(
            "page count " + std::to_string(kept.size()) + ", without keeping " + std::to_string(plain.size()));
    // Lines may move to another page (a kept page number can change a footer's height).
    std::vector<std::string> rest;
    // The pool ignores page boundaries, because lines can move between pages.
    for (const std::string& page : plain)
        for (const std::string& line : linesOf(page))
            rest.push_back(line);
    for (std::size_t p = 0; p < kept.size(); ++p) {
        // The number must not touch other digits. With firstNumber 5, the third kept page looks
        // for 7: "Page 7 of 9" matches, "17" does not.
        const std::regex own(R"((^|\D))" + std::to_string(firstNumber + static_cast<int>(p)) + R"((\D|$))");
        bool numbered = false;
        for (const std::string& line : linesOf(kept[p])) {
            // Each match erases only one copy, so a kept line that occurs more often than in plain
            // is treated as extra.
            if (const auto at = std::find(rest.begin(), rest.end(), line); at != rest.end())
                rest.erase(at);
            else if (!isPageNumber(line))
                found.push_back("page " + std::to_string(p + 1) + " shows more: " + line);
            else
                numbered = numbered || std::regex_search(line, own);
        }
        if (!numbered)
            found.push_back("page " + std::to_string(p + 1) + " shows no page number "
                + std::to_string(firstNumber + static_cast<int>(p)));
    }
    return found;
}
