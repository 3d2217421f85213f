#pragma once

#include <string_view>

namespace engine {

// The namespaces we act on. Each has a transitional and (where it differs) a Strict URI;
// elements are matched by URI, never by prefix. W also matches Word 2003 XML's namespace.
enum class Ns { W, R, Mc, PackageRels, ContentTypes, Vml, Office };

class Namespaces {
public:
    static bool matches(Ns ns, std::string_view uri);
    // The URI to declare when we create XML for a document that is (not) Strict.
    static std::string_view uri(Ns ns, bool strict);
    // Relationship types: "header", "footer", "settings", "officeDocument" in either family.
    static bool isRelType(std::string_view type, std::string_view name);
    static std::string relType(std::string_view name, bool strict);
};

} // namespace engine
