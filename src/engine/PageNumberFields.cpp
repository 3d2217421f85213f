/*
 * Finds page-number paragraphs in one depth-first pass over a story. Simple fields are judged at
 * once by their instr attribute. Complex fields are tracked on a stack of OpenField records, one
 * per unclosed begin character, so each nested field collects its own instruction and paragraphs.
 * A second walk puts the marked set into document order, since a set keeps no such order.
 */
#include "PageNumberFields.h"

#include "XmlNames.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace engine {

namespace {

// Nearest w:p strictly above `node`, so the paragraph of a text box inside another paragraph is
// found rather than the outer one; null when none encloses it.
pugi::xml_node paragraphOf(pugi::xml_node node)
{
    for (pugi::xml_node up = node.parent(); up; up = up.parent())
        if (XmlNames::is(up, Ns::W, "p"))
            return up;
    return {};
}

// A complex field being read: its instruction so far and the paragraphs it touches.
struct OpenField {
    std::string instruction;
    std::vector<pugi::xml_node> paragraphs;
};

} // namespace

bool PageNumberFields::isPageNumber(std::string_view instruction)
{
    // Only the first word counts, ending at whitespace or a backslash. " page\* MERGEFORMAT "
    // gives "page", upper-cased to "PAGE"; "PAGEREF _Toc1" gives "PAGEREF" and fails. A blank
    // instruction is false.
    const auto begin = instruction.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return false;
    const auto end = instruction.find_first_of(" \t\r\n\\", begin);
    std::string name(instruction.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name == "PAGE" || name == "NUMPAGES" || name == "SECTIONPAGES";
}

std::vector<pugi::xml_node> PageNumberFields::paragraphs(pugi::xml_node root)
{
    std::set<pugi::xml_node> marked;
    std::vector<OpenField> open;
    // Records the paragraph only for the innermost open field, once each, so an outer field never
    // gains the paragraphs of a field nested in it. Outside any field it does nothing.
    const auto touch = [&](pugi::xml_node node) {
        if (open.empty())
            return;
        const pugi::xml_node p = paragraphOf(node);
        if (p
            && std::find(open.back().paragraphs.begin(), open.back().paragraphs.end(), p)
                == open.back().paragraphs.end())
            open.back().paragraphs.push_back(p);
    };
    // Depth first, in document order, past what a reader never sees.
    std::vector<pugi::xml_node> stack { root };
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node.type() != pugi::node_element)
            continue;
        if (XmlNames::is(node, Ns::Mc, "Fallback") || XmlNames::is(node, Ns::W, "del")
            || XmlNames::is(node, Ns::W, "moveFrom"))
            continue;
        if (XmlNames::is(node, Ns::W, "fldSimple")) {
            if (isPageNumber(XmlNames::attr(node, Ns::W, "instr").value()))
                if (const pugi::xml_node p = paragraphOf(node))
                    marked.insert(p);
        } else if (XmlNames::is(node, Ns::W, "fldChar")) {
            const std::string_view type = XmlNames::attr(node, Ns::W, "fldCharType").value();
            // begin opens its field before touch runs, and end is touched before its field closes,
            // so both paragraphs go to that field. An end with nothing open is ignored.
            if (type == "begin")
                open.emplace_back();
            touch(node);
            if (type == "end" && !open.empty()) {
                if (isPageNumber(open.back().instruction))
                    marked.insert(open.back().paragraphs.begin(), open.back().paragraphs.end());
                open.pop_back();
            }
        } else if (XmlNames::is(node, Ns::W, "instrText")) {
            if (!open.empty())
                open.back().instruction += node.text().get();
            touch(node);
        }
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
    }
    // A field left open at the story's end still shows its result.
    for (const OpenField& field : open)
        if (isPageNumber(field.instruction))
            marked.insert(field.paragraphs.begin(), field.paragraphs.end());

    std::vector<pugi::xml_node> inOrder;
    stack = { root };
    // Stops once every marked paragraph is found. Marked paragraphs are still searched inside,
    // since a text-box paragraph within one may be marked too, and the outer paragraph comes
    // first.
    while (!stack.empty() && inOrder.size() < marked.size()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (marked.count(node))
            inOrder.push_back(node);
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element)
                stack.push_back(child);
    }
    return inOrder;
}

} // namespace engine
