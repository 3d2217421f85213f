/*
 * Answers questions about a header or footer root by reading its parsed tree, without changing it.
 * It reports whether the story is already one style-only paragraph, which non-text features
 * appear, and what markup an emptied story should hold. emptyParagraph returns text for callers to
 * splice in, not nodes.
 */
#include "StoryContent.h"

#include "XmlNames.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace engine {

bool StoryContent::empty(pugi::xml_node root)
{
    int paragraphs = 0;
    for (pugi::xml_node child : root.children()) {
        // Whitespace-only text between elements is ignored. Any other child that is not a
        // paragraph, or a second paragraph, makes the story non-empty.
        if (child.type() == pugi::node_pcdata
            && std::string_view(child.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
            continue;
        if (!XmlNames::is(child, Ns::W, "p") || ++paragraphs > 1)
            return false;
        // Inside the one paragraph, only a pPr holding nothing but pStyle is allowed; any run,
        // even an empty one, counts as content.
        for (pugi::xml_node inner : child.children()) {
            if (!XmlNames::is(inner, Ns::W, "pPr"))
                return false;
            for (pugi::xml_node property : inner.children())
                if (!XmlNames::is(property, Ns::W, "pStyle"))
                    return false;
        }
    }
    // A root with no paragraph at all is not empty, because emptying it would still add one.
    return paragraphs == 1;
}

std::vector<std::string> StoryContent::features(pugi::xml_node root)
{
    std::vector<std::string> found;
    // Keeps first-seen order and drops repeats, so two PAGE fields give one "field PAGE".
    const auto add = [&](const std::string& feature) {
        if (std::find(found.begin(), found.end(), feature) == found.end())
            found.push_back(feature);
    };
    // Takes the first word of a field instruction, ending at a blank or backslash. " PAGE \*
    // MERGEFORMAT" gives PAGE; an all-blank instruction gives "".
    const auto fieldName = [](std::string instruction) {
        const auto begin = instruction.find_first_not_of(" \t");
        if (begin == std::string::npos)
            return std::string();
        const auto end = instruction.find_first_of(" \t\\", begin);
        return instruction.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    };
    // pugixml's traverse calls for_each for every descendant in document order; returning true
    // keeps the walk going.
    struct Walker : pugi::xml_tree_walker {
        std::function<void(pugi::xml_node)> visit;
        bool for_each(pugi::xml_node& node) override
        {
            visit(node);
            return true;
        }
    } walker;
    walker.visit = [&](pugi::xml_node node) {
        if (node.type() != pugi::node_element)
            return;
        if (XmlNames::is(node, Ns::W, "drawing") || XmlNames::is(node, Ns::W, "pict")
            || XmlNames::is(node, Ns::W, "object"))
            add("picture");
        else if (XmlNames::is(node, Ns::W, "tbl"))
            add("table");
        else if (XmlNames::is(node, Ns::W, "fldSimple"))
            add("field " + fieldName(XmlNames::attr(node, Ns::W, "instr").value()));
        else if (XmlNames::is(node, Ns::W, "instrText") && !fieldName(node.text().get()).empty())
            add("field " + fieldName(node.text().get()));
    };
    root.traverse(walker);
    return found;
}

std::string StoryContent::emptyParagraph(pugi::xml_node root)
{
    const std::string w(XmlNames::prefix(root.name())); // root is w:hdr or w:ftr
    std::string style;
    // Only the first paragraph is read; if its properties hold several pStyle, the last one wins.
    for (pugi::xml_node child : root.children()) {
        if (!XmlNames::is(child, Ns::W, "p"))
            continue;
        for (pugi::xml_node pPr : child.children())
            if (XmlNames::is(pPr, Ns::W, "pPr"))
                for (pugi::xml_node s : pPr.children())
                    if (XmlNames::is(s, Ns::W, "pStyle"))
                        style = XmlNames::attr(s, Ns::W, "val").value();
        break;
    }
    const auto q = [&](std::string_view local) { return XmlNames::qualify(w, local); };
    std::string out(1, '<');
    // Without a style the result is a bare paragraph such as <w:p/>. With style Header it is
    // <w:p><w:pPr><w:pStyle w:val="Header"/></w:pPr></w:p>, with the value escaped.
    if (style.empty())
        return out.append(q("p")).append("/>");
    out.append(q("p")).append("><").append(q("pPr")).append("><").append(q("pStyle")).append(" ").append(q("val"));
    out.append("=\"")
        .append(XmlNames::escapedAttribute(style))
        .append("\"/></")
        .append(q("pPr"))
        .append("></")
        .append(q("p"))
        .append(">");
    return out;
}

} // namespace engine
