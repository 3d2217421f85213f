#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace odf {

// The OpenDocument namespaces we read, and namespace-aware questions about pugixml nodes and
// about start tags read by the scanner (both only see qualified names).
class OdfNames {
public:
    static constexpr std::string_view office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    static constexpr std::string_view style = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
    static constexpr std::string_view text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    static constexpr std::string_view table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    static constexpr std::string_view draw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
    static constexpr std::string_view config = "urn:oasis:names:tc:opendocument:xmlns:config:1.0";
    static constexpr std::string_view manifest = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    // LibreOffice's extensions, where it wrote elements before the standard had them.
    static constexpr std::string_view loext = "urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0";

    using Scope = std::vector<std::pair<std::string, std::string>>; // (prefix, URI), innermost last

    static std::string_view localName(std::string_view qualified);
    static std::string_view prefix(std::string_view qualified);
    static std::string_view uriOf(pugi::xml_node node, std::string_view prefix);
    static bool is(pugi::xml_node node, std::string_view uri, std::string_view local);
    static pugi::xml_attribute attr(pugi::xml_node node, std::string_view uri, std::string_view local);
    // Every namespace declaration in force at `node`, its own included.
    static Scope scopeOf(pugi::xml_node node);
    // A prefix bound to `uri` in `scope` and not rebound to another URI further in; false if none.
    static bool prefixFor(const Scope& scope, std::string_view uri, std::string& prefix);
    // `scope` as attributes for an element that stands alone: ` xmlns:a="..." xmlns:b="..."`.
    static std::string declarations(const Scope& scope);
};

} // namespace odf
