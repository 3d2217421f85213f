#pragma once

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
        pugi::xml_encoding encoding = pugi::encoding_utf8;
    };
    // `path` and `part` name the failure (EngineError Damaged or Hostile).
    static Loaded load(std::string_view text, const std::string& path, const std::string& part);
    // The whole document as text in its original encoding.
    static std::string save(const pugi::xml_document& doc, pugi::xml_encoding encoding);
    // One element's XML (UTF-8), to splice back where it stood.
    static std::string print(pugi::xml_node node);
};

} // namespace engine
