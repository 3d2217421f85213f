#pragma once

#include "Namespaces.h"
#include "PartEncoding.h"
#include "Section.h"
#include "StoryRef.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Package;

// The main part's sections in document order: every w:sectPr of a paragraph anywhere in the
// body (inside content controls or custom XML too, never inside a revision's old properties),
// then the body's final one. Edits to sections are spliced back so every other byte is kept.
class MainDocument {
public:
    MainDocument(Package& package, std::string part); // throws EngineError (NotWord, Damaged, Hostile)
    ~MainDocument();

    const std::string& part() const { return m_part; }
    bool strict() const { return m_strict; }
    int sectionCount() const { return static_cast<int>(m_sections.size()); }
    bool titlePage(int section) const;
    // The r:id of the section's own reference of that kind and slot; nullopt if it has none.
    std::optional<std::string> ownReference(int section, StoryKind kind, StorySlot slot) const;

    void setReference(int section, StoryKind kind, StorySlot slot, const std::string& id);
    void setTitlePage(int section);
    // Puts changed sections into the package; the part is untouched when nothing changed.
    void commit();

private:
    void discover(pugi::xml_node body);
    void readReferences(Section& section);
    pugi::xml_node ensureSectPr(int section);
    std::string prefixFor(pugi::xml_node node, Ns ns);

    Package& m_package;
    std::string m_part;
    std::string m_text;
    std::unique_ptr<pugi::xml_document> m_doc;
    PartEncoding m_encoding;
    pugi::xml_node m_body;
    std::vector<Section> m_sections;
    bool m_strict = false;
    bool m_bodyGrew = false;
};

} // namespace engine
