/*
 * Collects every relationship id an XML subtree cites. It walks the subtree depth first with an
 * explicit stack and resolves each prefixed attribute's namespace from its own element, so a
 * prefix bound only inside one branch is still recognized there.
 */
#include "RelationshipUse.h"

#include "XmlNames.h"

#include <vector>

namespace engine {

std::set<std::string> RelationshipUse::in(pugi::xml_node root)
{
    std::set<std::string> ids;
    std::vector<pugi::xml_node> stack { root };
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view prefix = XmlNames::prefix(a.name());
            // Unprefixed attributes have no namespace, and xmlns declarations bind prefixes rather
            // than cite ids, so both are skipped.
            if (prefix.empty() || prefix == "xmlns")
                continue;
            const std::string_view uri = XmlNames::uriOf(node, prefix);
            // Any attribute in the relationships namespace counts as a reference; in the Office
            // namespace only relid does.
            if (Namespaces::matches(Ns::R, uri)
                || (Namespaces::matches(Ns::Office, uri) && XmlNames::localName(a.name()) == "relid"))
                ids.insert(a.value());
        }
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
    }
    return ids;
}

} // namespace engine
