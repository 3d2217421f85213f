#pragma once

#include "Namespaces.h"
#include "PartEncoding.h"
#include "Section.h"
#include "StoryRef.h"
#include "XmlStreamScanner.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Package;

// The main part's sections in document order: every w:sectPr of a paragraph anywhere in the
// body (inside content controls or custom XML too, never inside a revision's old properties),
// then the body's final one. Edits to sections are spliced back so every other byte is kept.
// The part is read as a stream: only the sections' properties are held, each parsed on its own;
// a part in an encoding other than UTF-8 is held whole as UTF-8 text.
class MainDocument : private XmlStreamScanner::Handler {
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
    using Scope = std::vector<std::pair<std::string, std::string>>;
    enum class Role : unsigned char { Root, Body, Searched, ParagraphProperties, Kept, Ignored };
    struct Body {
        std::string name;
        Scope scope;
        std::uint64_t closeStart = 0; // '<' of its end tag
        std::uint64_t slash = 0; // of "/>" when it is self-closing
        std::uint64_t end = 0;
        bool selfClosing = false;
    };

    void scan();
    void elementStart(const XmlStreamScanner::Tag& tag) override;
    void elementEnd(const XmlStreamScanner::Tag& tag) override;
    // An element under m_slices declaring `scope`, to hold sectPr elements that stood there.
    pugi::xml_node slice(const Scope& scope);
    void readReferences(Section& section);
    pugi::xml_node ensureSectPr(int section);
    std::string prefixFor(pugi::xml_node node, Ns ns);

    Package& m_package;
    std::string m_part;
    PartEncoding m_encoding;
    std::optional<std::string> m_text; // a part not in UTF-8, as UTF-8 text
    pugi::xml_document m_slices;
    pugi::xml_node m_lastSlice; // sections' properties mostly stand in the same scope: they share it
    Scope m_lastScope;
    std::size_t m_keptBytes = 0;
    std::size_t m_keptCount = 0;
    std::vector<Section> m_sections;
    std::optional<Body> m_body;
    bool m_strict = false;
    bool m_finalFound = false;
    // While scanning
    XmlStreamScanner* m_scanner = nullptr;
    std::vector<Role> m_roles;
    Section m_pending;
    Scope m_pendingScope;
    bool m_pendingFinal = false;
};

} // namespace engine
