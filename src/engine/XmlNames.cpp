/*
 * Answers namespace questions about pugixml nodes by reading xmlns attributes directly. uriOf
 * walks from a node up through its element ancestors; is, attrIs and attr compare a local name and
 * the resolved URI through Namespaces::matches. findPrefix works the other way, finding a prefix
 * already bound to a namespace.
 */
#include "XmlNames.h"

#include <cstring>
#include <set>

namespace engine {

std::string_view XmlNames::localName(std::string_view qualified)
{
    // Splits at the first colon: "w:p" gives "p" here and "w" from prefix.
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view XmlNames::prefix(std::string_view qualified)
{
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

std::string_view XmlNames::uriOf(pugi::xml_node node, std::string_view prefix)
{
    if (prefix == "xml")
        return "http://www.w3.org/XML/1998/namespace";
    // Starts at the node itself, so the innermost declaration of a prefix wins; the returned view
    // points into the attribute's value in the DOM.
    for (; node; node = node.parent()) {
        if (node.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a : node.attributes()) {
            const char* name = a.name();
            if (std::strncmp(name, "xmlns", 5) != 0)
                continue;
            // An empty prefix matches only a bare xmlns, the default namespace; otherwise the name
            // must be exactly "xmlns:" followed by the prefix.
            if (prefix.empty() ? name[5] == '\0' : (name[5] == ':' && prefix == name + 6))
                return a.value();
        }
    }
    return {};
}

bool XmlNames::is(pugi::xml_node node, Ns ns, std::string_view local)
{
    if (node.type() != pugi::node_element)
        return false;
    const std::string_view name = node.name();
    return localName(name) == local && Namespaces::matches(ns, uriOf(node, prefix(name)));
}

bool XmlNames::attrIs(pugi::xml_node owner, pugi::xml_attribute attr, Ns ns, std::string_view local)
{
    const std::string_view name = attr.name();
    const auto p = prefix(name);
    // An unprefixed attribute is in no namespace, and xmlns: attributes are declarations, so
    // neither ever matches.
    if (p.empty() || p == "xmlns" || localName(name) != local)
        return false;
    return Namespaces::matches(ns, uriOf(owner, p));
}

pugi::xml_attribute XmlNames::attr(pugi::xml_node node, Ns ns, std::string_view local)
{
    for (pugi::xml_attribute a : node.attributes())
        if (attrIs(node, a, ns, local))
            return a;
    return {};
}

bool XmlNames::findPrefix(pugi::xml_node node, Ns ns, std::string& prefix)
{
    // Holds every prefix already met nearer the node, so an outer binding of a prefix that an
    // inner element rebinds is not returned. The default namespace is never offered, since only
    // xmlns: attributes are read.
    std::set<std::string> shadowed;
    for (; node; node = node.parent()) {
        if (node.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name();
            if (name.substr(0, 6) != "xmlns:")
                continue;
            const std::string candidate(name.substr(6));
            if (shadowed.count(candidate))
                continue;
            shadowed.insert(candidate);
            if (Namespaces::matches(ns, a.value())) {
                prefix = candidate;
                return true;
            }
        }
    }
    return false;
}

std::string XmlNames::qualify(std::string_view prefix, std::string_view local)
{
    return prefix.empty() ? std::string(local) : std::string(prefix) + ":" + std::string(local);
}

std::string XmlNames::escapedAttribute(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace engine
