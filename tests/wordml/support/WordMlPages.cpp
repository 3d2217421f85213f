/*
 * Parses a Word 2003 XML document with pugixml into one entry per section. Each entry holds the
 * section's title-page switch and the text of each header and footer it declares, keyed by band
 * and type. The constructor collects the body's sectPr elements in order and adds an empty last
 * section when the body has no final sectPr of its own. shows() looks back through earlier
 * sections, and outsideBands() strips the bands for a byte comparison.
 */
#include "WordMlPages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string_view>

namespace {

// Drops any prefix, so "w:hdr" and "ns0:hdr" both compare as "hdr".
std::string_view local(const char* name)
{
    const std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

std::string attribute(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_attribute a : node.attributes())
        if (local(a.name()) == name)
            return a.value();
    return {};
}

// Appends w:t text depth-first, with a newline after each paragraph, nested ones included; for
// <p><r><t>A</t></r></p><p/>, out becomes "A\n\n".
void textOf(pugi::xml_node node, std::string& out)
{
    for (pugi::xml_node child : node.children()) {
        if (local(child.name()) == "t")
            out += child.text().get();
        textOf(child, out);
        if (local(child.name()) == "p")
            out += "\n";
    }
}

// Does not descend into hdr or ftr, or into a sectPr once found, so only section properties in the
// body text count.
void collect(pugi::xml_node node, std::vector<pugi::xml_node>& sectPrs)
{
    for (pugi::xml_node child : node.children()) {
        if (local(child.name()) == "sectPr")
            sectPrs.push_back(child);
        else if (local(child.name()) != "hdr" && local(child.name()) != "ftr")
            collect(child, sectPrs);
    }
}

} // namespace

WordMlPages::WordMlPages(const std::string& xml)
{
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    EXPECT_TRUE(parsed) << parsed.description();
    const pugi::xml_node root = doc.document_element();
    pugi::xml_node body;
    for (pugi::xml_node child : root.children()) {
        if (local(child.name()) == "body")
            body = child;
        if (local(child.name()) == "docPr")
            for (pugi::xml_node p : child.children())
                if (local(p.name()) == "evenAndOddHeaders")
                    m_evenAndOdd = attribute(p, "val") != "off";
    }
    std::vector<pugi::xml_node> sectPrs;
    collect(body, sectPrs);
    // When the final sectPr found sits in a pPr, or there is none, the body's last section has no
    // properties and gets an empty entry below.
    const bool implicitLast = sectPrs.empty() || local(sectPrs.back().parent().name()) == "pPr";
    for (pugi::xml_node sectPr : sectPrs) {
        bool title = false;
        std::map<std::pair<std::string, std::string>, std::string> own;
        for (pugi::xml_node child : sectPr.children()) {
            const std::string_view name = local(child.name());
            if (name == "titlePg")
                title = attribute(child, "val") != "off";
            if (name == "hdr" || name == "ftr") {
                std::string text;
                textOf(child, text);
                // Trailing newlines are dropped, so "A\n\n" from the example above is stored as
                // "A".
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                own[{ std::string(name), attribute(child, "type") }] = text;
            }
        }
        m_titlePage.push_back(title);
        m_own.push_back(std::move(own));
    }
    if (implicitLast) {
        m_titlePage.push_back(false);
        m_own.emplace_back();
    }
}

std::string WordMlPages::shows(int section, const std::string& band, const std::string& type) const
{
    // A section without its own story of that band and type inherits the nearest earlier one's; if
    // none has it, the result is "".
    for (int s = section; s >= 0; --s) {
        const auto& own = m_own[static_cast<std::size_t>(s)];
        const auto it = own.find({ band, type });
        if (it != own.end())
            return it->second;
    }
    return {};
}

std::vector<std::string> WordMlPages::typesShown(int section) const
{
    std::vector<std::string> types;
    if (titlePage(section))
        types.push_back("first");
    if (m_evenAndOdd)
        types.push_back("even");
    types.push_back("odd");
    return types;
}

std::string WordMlPages::outsideBands(const std::string& xml)
{
    // By hand: a header's content can be longer than std::regex's recursion copes with.
    std::string out;
    std::size_t at = 0;
    while (at < xml.size()) {
        const std::size_t open = xml.find('<', at);
        if (open == std::string::npos)
            break;
        std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", open + 1);
        const std::string name = xml.substr(open + 1, nameEnd - open - 1);
        const std::string_view l = local(name.c_str());
        // Other tags are copied through their '<', and the scan resumes just after it.
        if (l != "hdr" && l != "ftr" && l != "titlePg") {
            out.append(xml, at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out.append(xml, at, open - at);
        const std::size_t tagEnd = xml.find('>', open);
        // A self-closing band or titlePg is dropped whole; otherwise the scan skips past the first
        // matching close tag.
        if (xml[tagEnd - 1] == '/') {
            at = tagEnd + 1;
            continue;
        }
        const std::string close = "</" + name + ">";
        at = xml.find(close, tagEnd) + close.size();
    }
    out.append(xml, std::min(at, xml.size()), std::string::npos);
    // Section properties left empty: one self-closing that got content, or one given to a last
    // section that had none (sections() tells a section added).
    static const std::regex empty(R"(<([A-Za-z0-9_]+:)?sectPr\s*(/>|>\s*</\1sectPr>))");
    return std::regex_replace(out, empty, "");
}

int WordMlPages::count(const std::string& xml, const std::string& pattern)
{
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(xml.begin(), xml.end(), re), std::sregex_iterator()));
}
