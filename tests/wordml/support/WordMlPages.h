#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// What each page of a Word 2003 XML document shows in its headers and footers, read with pugixml
// alone (not our engine): a section shows its own w:hdr/w:ftr of a type, else the nearest earlier
// section's. A story's text is its w:t runs, paragraphs joined by "\n".
class WordMlPages {
public:
    explicit WordMlPages(const std::string& xml); // fails the test if the XML does not parse

    int sections() const { return static_cast<int>(m_titlePage.size()); }
    bool titlePage(int section) const { return m_titlePage[static_cast<std::size_t>(section)]; }
    bool evenAndOdd() const { return m_evenAndOdd; }
    // `band` "hdr" or "ftr", `type` "first", "even" or "odd"; "" where nothing shows.
    std::string shows(int section, const std::string& band, const std::string& type) const;
    // The types a section's pages use: "first" with a title page, "even" with facing pages, "odd".
    std::vector<std::string> typesShown(int section) const;

    // The bytes with every w:hdr and w:ftr element, every w:titlePg and then every empty
    // w:sectPr taken out (any prefix): what must not change when only headers and footers do.
    static std::string outsideBands(const std::string& xml);
    // How many times the regular expression `pattern` matches in the bytes.
    static int count(const std::string& xml, const std::string& pattern);

private:
    std::vector<bool> m_titlePage;
    std::vector<std::map<std::pair<std::string, std::string>, std::string>> m_own;
    bool m_evenAndOdd = false;
};
