#pragma once

#include "PartEncoding.h"
#include "Relationship.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The relationships of one source part, editable; serialize() writes them back with everything
// else in the part (other attributes, prefixes) kept.
class Relationships {
public:
    // An empty set for a source that has no relationships part yet.
    Relationships();
    // Parses `xml`; EngineError(Damaged) naming `path` and `part` if it is not a relationships part.
    Relationships(std::string_view xml, const std::string& path, const std::string& part);

    const std::vector<Relationship>& all() const { return m_list; }
    const Relationship* byId(std::string_view id) const;
    // Adds an internal relationship and returns its new, unused id.
    std::string add(const std::string& type, const std::string& target);
    void remove(std::string_view id);
    bool dirty() const { return m_dirty; }
    std::string serialize() const;

private:
    void createRoot();

    std::unique_ptr<pugi::xml_document> m_doc;
    PartEncoding m_encoding;
    std::vector<Relationship> m_list;
    std::vector<pugi::xml_node> m_nodes;
    bool m_dirty = false;
};

} // namespace engine
