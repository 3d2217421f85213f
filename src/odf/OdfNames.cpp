/*
 * Answers namespace questions about pugixml nodes that only carry qualified names. Prefix
 * splitting and prefix lookup go to engine::XmlNames, and elements and attributes are matched by
 * URI plus local name. scopeOf, prefixFor and declarations work together so that a fragment cut
 * out of a document can restate, on its own start tag, the declarations it relies on.
 */
#include "OdfNames.h"

#include "XmlNames.h"

#include <algorithm>

namespace odf {

std::string_view OdfNames::localName(std::string_view qualified)
{
    return engine::XmlNames::localName(qualified);
}

std::string_view OdfNames::prefix(std::string_view qualified)
{
    return engine::XmlNames::prefix(qualified);
}

std::string_view OdfNames::uriOf(pugi::xml_node node, std::string_view prefix)
{
    return engine::XmlNames::uriOf(node, prefix);
}

bool OdfNames::is(pugi::xml_node node, std::string_view uri, std::string_view local)
{
    // Text, comment and other non-element nodes never match, whatever their name.
    if (node.type() != pugi::node_element)
        return false;
    const std::string_view name = node.name();
    return localName(name) == local && uriOf(node, prefix(name)) == uri;
}

pugi::xml_attribute OdfNames::attr(pugi::xml_node node, std::string_view uri, std::string_view local)
{
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        const std::string_view p = prefix(name);
        // An unprefixed attribute has no namespace even under a default declaration, so only
        // prefixed attributes can match.
        if (!p.empty() && localName(name) == local && uriOf(node, p) == uri)
            return a;
    }
    return {};
}

OdfNames::Scope OdfNames::scopeOf(pugi::xml_node node)
{
    // Collects the element and its element ancestors, then walks them from the root down so inner
    // declarations are applied last.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node at = node; at && at.type() == pugi::node_element; at = at.parent())
        chain.push_back(at);
    Scope scope;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (pugi::xml_attribute a : it->attributes()) {
            const std::string_view name = a.name();
            if (name != "xmlns" && name.substr(0, 6) != "xmlns:")
                continue;
            const std::string p(name == "xmlns" ? std::string_view() : name.substr(6));
            // A prefix declared again further in replaces its earlier entry, so each prefix
            // appears once and the innermost binding wins; the default namespace is kept under the
            // empty prefix.
            scope.erase(
                std::remove_if(scope.begin(), scope.end(), [&](const auto& d) { return d.first == p; }), scope.end());
            scope.emplace_back(p, a.value());
        }
    }
    return scope;
}

bool OdfNames::prefixFor(const Scope& scope, std::string_view uri, std::string& prefix)
{
    for (const auto& [p, u] : scope) {
        // The empty prefix is passed over because the default namespace cannot qualify an
        // attribute.
        if (u == uri && !p.empty()) {
            prefix = p;
            return true;
        }
    }
    return false;
}

std::string OdfNames::declarations(const Scope& scope)
{
    std::string out;
    for (const auto& [p, u] : scope)
        out += (p.empty() ? std::string(" xmlns") : " xmlns:" + p) + "=\"" + engine::XmlNames::escapedAttribute(u)
            + "\"";
    return out;
}

} // namespace odf
