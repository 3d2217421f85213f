#pragma once

#include "PartEncoding.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// [Content_Types].xml: the type of every part, by Override or by extension Default.
class ContentTypes {
public:
    // EngineError(Damaged) naming `path` if `xml` is not a content types part.
    ContentTypes(std::string_view xml, const std::string& path);

    // The type of a part ("" if none applies).
    std::string typeOf(std::string_view part) const;
    void setOverride(std::string_view part, const std::string& type);
    void removeOverride(std::string_view part);
    // Part names (without '/') of every Override.
    std::vector<std::string> overrides() const;
    bool dirty() const { return m_dirty; }
    std::string serialize() const;

private:
    pugi::xml_node findOverride(std::string_view part) const;

    std::unique_ptr<pugi::xml_document> m_doc;
    // Override elements by lower-cased part name, in document order: lookups stay cheap in
    // packages with tens of thousands of parts.
    std::unordered_map<std::string, std::vector<pugi::xml_node>> m_overrides;
    PartEncoding m_encoding;
    bool m_dirty = false;
};

} // namespace engine
