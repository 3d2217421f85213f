#pragma once

#include <pugixml.hpp>

#include <set>
#include <string>

namespace engine {

// The relationship ids a piece of XML refers to: every attribute in the relationships namespace
// (r:id, r:embed, r:link, r:dm ...) and VML's o:relid, in every mc:AlternateContent branch.
class RelationshipUse {
public:
    static std::set<std::string> in(pugi::xml_node root);
};

} // namespace engine
