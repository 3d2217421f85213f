#pragma once

#include "Namespaces.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace engine {

// Namespace-aware questions about pugixml nodes (pugixml itself only sees qualified names).
class XmlNames {
public:
    static std::string_view localName(std::string_view qualified);
    static std::string_view prefix(std::string_view qualified);
    // The URI bound to `prefix` where `node` sits ("" when unbound).
    static std::string_view uriOf(pugi::xml_node node, std::string_view prefix);
    static bool is(pugi::xml_node node, Ns ns, std::string_view local);
    static bool attrIs(pugi::xml_node owner, pugi::xml_attribute attr, Ns ns, std::string_view local);
    static pugi::xml_attribute attr(pugi::xml_node node, Ns ns, std::string_view local);
    // An in-scope prefix bound to `ns` at `node`, if any.
    static bool findPrefix(pugi::xml_node node, Ns ns, std::string& prefix);
    static std::string qualify(std::string_view prefix, std::string_view local);
    // `value` as it may stand between the quotes of an attribute.
    static std::string escapedAttribute(std::string_view value);
};

} // namespace engine
