#pragma once

#include "PartEncoding.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Parses a part's XML keeping everything needed to write it back (declaration, comments, PIs,
// whitespace text). A DOCTYPE is refused as Hostile: Word never writes one, and it is the door
// to entity expansion; pugixml fetches nothing and expands no custom entity anyway.
class XmlLoader {
public:
    struct Loaded {
        std::unique_ptr<pugi::xml_document> doc;
        PartEncoding encoding;
        std::string text; // what `doc` was parsed from, as UTF-8: offsets in the DOM refer to it
    };
    // Parses a part's bytes in whatever encoding they are; `path` and `part` name the failure
    // (EngineError Damaged or Hostile).
    static Loaded load(std::string bytes, const std::string& path, const std::string& part);
    // Parses UTF-8 text of a part whose encoding is known (an edited part, parsed again).
    static Loaded parse(std::string text, PartEncoding encoding, const std::string& path, const std::string& part);
    // The whole document as bytes in the part's encoding, with its byte-order mark.
    static std::string save(const pugi::xml_document& doc, PartEncoding encoding);
    // Parses one element's UTF-8 XML as the last child of `parent` (whose ancestors declare the
    // namespaces in force where the element stood) and returns it; Damaged if it is not one element.
    static pugi::xml_node appendElement(
        pugi::xml_node parent, std::string_view xml, const std::string& path, const std::string& part);
    // One element's XML (UTF-8), to splice back where it stood.
    static std::string print(pugi::xml_node node);
};

} // namespace engine
