#pragma once

#include <string>
#include <vector>

// Judges rendered pages of a document whose headers and footers were emptied keeping their page
// numbers, against the same document emptied without keeping them.
class PageNumberLines {
public:
    // Whether a line of text reads as a page number: "7", "Page 3 of 11", "- 2 -", "2/2".
    static bool isPageNumber(const std::string& line);
    // What is wrong, one line each (none when all is well): the page counts differ; a page of
    // `kept` shows no page-number line with its own number (`firstNumber` on page 1, counting
    // on); or `kept` shows a line that `plain` does not and that is not a page number.
    static std::vector<std::string> problems(
        const std::vector<std::string>& plain, const std::vector<std::string>& kept, int firstNumber);
};
