/*
 * Maps each Ns to its transitional URI and, where one exists, its Strict URI, and answers the
 * three questions the engine asks about namespaces. matches accepts either URI, and for W also the
 * older namespace in kWordXml2003. uri picks the URI to write into new XML. Relationship types are
 * built and tested by joining one of the two relationship families with a short name.
 */
#include "Namespaces.h"

#include <string>

namespace engine {

namespace {

constexpr std::string_view kWordXml2003 = "http://schemas.microsoft.com/office/word/2003/wordml";
constexpr std::string_view transitionalRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view strictRels = "http://purl.oclc.org/ooxml/officeDocument/relationships/";

// An empty strict member means the namespace has no separate Strict URI.
struct Pair {
    std::string_view transitional;
    std::string_view strict;
};

Pair uris(Ns ns)
{
    switch (ns) {
    case Ns::W:
        return { "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
            "http://purl.oclc.org/ooxml/wordprocessingml/main" };
    case Ns::R:
        return { "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
            "http://purl.oclc.org/ooxml/officeDocument/relationships" };
    case Ns::Mc:
        return { "http://schemas.openxmlformats.org/markup-compatibility/2006", {} };
    case Ns::PackageRels:
        return { "http://schemas.openxmlformats.org/package/2006/relationships", {} };
    case Ns::ContentTypes:
        return { "http://schemas.openxmlformats.org/package/2006/content-types", {} };
    case Ns::Vml:
        return { "urn:schemas-microsoft-com:vml", {} };
    case Ns::Office:
        return { "urn:schemas-microsoft-com:office:office", {} };
    }
    // A value the switch does not name gets an empty Pair.
    return {};
}

} // namespace

bool Namespaces::matches(Ns ns, std::string_view uri)
{
    const Pair p = uris(ns);
    // Word 2003 XML names what a header or footer holds as WordprocessingML does, so the
    // story code reads both.
    return uri == p.transitional || (!p.strict.empty() && uri == p.strict) || (ns == Ns::W && uri == kWordXml2003);
}

std::string_view Namespaces::uri(Ns ns, bool strict)
{
    const Pair p = uris(ns);
    // Namespaces without a Strict URI fall back to the transitional one even when strict is
    // requested.
    return strict && !p.strict.empty() ? p.strict : p.transitional;
}

bool Namespaces::isRelType(std::string_view type, std::string_view name)
{
    // A type matches only if it is exactly a family followed by the name. For example, the
    // transitional family followed by "header" matches name "header", while a longer name such as
    // "headerX" fails the size check.
    for (std::string_view family : { transitionalRels, strictRels })
        if (type.size() == family.size() + name.size() && type.substr(0, family.size()) == family
            && type.substr(family.size()) == name)
            return true;
    return false;
}

std::string Namespaces::relType(std::string_view name, bool strict)
{
    return std::string(strict ? strictRels : transitionalRels) + std::string(name);
}

} // namespace engine
