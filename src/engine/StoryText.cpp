/*
 * Extracts readable text from a story by a depth-first walk with an explicit stack. A paragraph
 * pushes a leaving marker beneath its children, so one newline follows its text. Text, tabs,
 * breaks and VML text-path strings are written out. Deleted text, field instructions and
 * mc:Fallback branches are skipped, so alternate content shows once.
 */
#include "StoryText.h"

#include "XmlNames.h"

#include <vector>

namespace engine {

std::string StoryText::of(pugi::xml_node root)
{
    std::string out;
    struct Step {
        pugi::xml_node node;
        bool leaving;
    };
    std::vector<Step> stack { { root, false } };
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        const pugi::xml_node node = step.node;
        if (step.leaving) {
            // A newline is added only when the output does not already end with one, so empty
            // paragraphs add no blank lines.
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            continue;
        }
        if (node.type() != pugi::node_element)
            continue;
        if (XmlNames::is(node, Ns::Mc, "Fallback") || XmlNames::is(node, Ns::W, "delText")
            || XmlNames::is(node, Ns::W, "instrText"))
            continue;
        if (XmlNames::is(node, Ns::W, "t")) {
            out += node.text().get();
            continue;
        }
        // A w:tab inside w:tabs defines a tab stop, not a tab character.
        if (XmlNames::is(node, Ns::W, "tab") && !XmlNames::is(node.parent(), Ns::W, "tabs")) {
            out += '\t';
            continue;
        }
        if (XmlNames::is(node, Ns::W, "br") || XmlNames::is(node, Ns::W, "cr")) {
            out += '\n';
            continue;
        }
        if (XmlNames::is(node, Ns::Vml, "textpath")) {
            out += node.attribute("string").value();
            continue;
        }
        if (XmlNames::is(node, Ns::W, "p"))
            stack.push_back({ node, true });
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back({ child, false });
    }
    // Trailing newlines left by the last paragraphs or breaks are trimmed.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace engine
