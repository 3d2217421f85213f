#pragma once

#include "XmlLoader.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Package;

// One header or footer part. clear() leaves exactly one empty paragraph while the root start
// tag (its namespace declarations and mc:Ignorable) stays byte for byte as it was.
class StoryPart {
public:
    StoryPart(Package& package, std::string part); // throws EngineError
    ~StoryPart();

    const std::string& part() const { return m_part; }
    // What a reader sees: paragraphs on lines, tabs, text boxes once, watermark text.
    std::string text() const;
    // Whether clear() would find nothing to remove.
    bool empty() const;
    // What shows besides text, in document order, once each: "picture", "table", "field PAGE".
    std::vector<std::string> features() const;
    // Whether a paragraph of the story prints a page number (see PageNumberFields).
    bool printsPageNumber() const;
    // Empties the story and returns the relationship ids the remaining XML still refers to
    // (the part's other relationships served only removed content); nullopt, and no change, if
    // the story is already empty. With `keepPageNumbers`, what PageNumberBlocks keeps stays in
    // place of the empty paragraph; a story printing no page number is emptied as without it.
    std::optional<std::set<std::string>> clear(bool keepPageNumbers = false);

private:
    void take(XmlLoader::Loaded loaded) const;
    // The parsed part, parsed again when it was dropped.
    pugi::xml_node root() const;

    Package& m_package;
    std::string m_part;
    // Parsed when first asked for; dropped once emptied.
    mutable std::string m_text;
    mutable std::unique_ptr<pugi::xml_document> m_doc;
    mutable PartEncoding m_encoding;
};

} // namespace engine
