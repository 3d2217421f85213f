/*
 * Holds one relationships part both as a parsed tree and as a list of Relationship entries.
 * m_list[i] and m_nodes[i] describe the same element, because the constructor and add() push to
 * both and remove() erases from both. add() and remove() edit the tree in place and set the dirty
 * flag. serialize() writes the tree back in the encoding it was read with.
 */
#include "Relationships.h"

#include "EngineError.h"
#include "XmlLoader.h"
#include "XmlNames.h"

#include <set>

namespace engine {

Relationships::Relationships()
{
    createRoot();
}

Relationships::Relationships(std::string_view xml, const std::string& path, const std::string& part)
{
    auto loaded = XmlLoader::load(std::string(xml), path, part);
    m_doc = std::move(loaded.doc);
    m_encoding = loaded.encoding;
    const pugi::xml_node root = m_doc->document_element();
    if (!XmlNames::is(root, Ns::PackageRels, "Relationships"))
        throw EngineError::make(EngineError::Kind::Damaged, path, "the part " + part + " is not a relationships part");
    for (pugi::xml_node node : root.children()) {
        // Children that are not Relationship elements stay in the tree untouched but are not
        // listed, so the pairing of m_list and m_nodes holds.
        if (!XmlNames::is(node, Ns::PackageRels, "Relationship"))
            continue;
        Relationship rel;
        rel.id = node.attribute("Id").value();
        rel.type = node.attribute("Type").value();
        rel.target = node.attribute("Target").value();
        // Only the exact value External marks an external target; a missing TargetMode means
        // internal.
        rel.external = std::string_view(node.attribute("TargetMode").value()) == "External";
        m_list.push_back(std::move(rel));
        m_nodes.push_back(node);
    }
}

void Relationships::createRoot()
{
    m_doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = m_doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = m_doc->append_child("Relationships");
    // The namespace is declared as the default, so add() finds an empty root prefix and writes
    // unprefixed Relationship elements.
    root.append_attribute("xmlns") = std::string(Namespaces::uri(Ns::PackageRels, false)).c_str();
}

// Linear search that returns the first match, so with a repeated id the later entries are never
// found by id.
const Relationship* Relationships::byId(std::string_view id) const
{
    for (const auto& rel : m_list)
        if (rel.id == id)
            return &rel;
    return nullptr;
}

std::string Relationships::add(const std::string& type, const std::string& target)
{
    std::set<std::string> taken;
    for (const auto& rel : m_list)
        taken.insert(rel.id);
    std::string id;
    // Starts at count + 1 and counts up until the id is unused. With rId1 and rId3 present, the
    // count is 2, so rId3 is tried first, found taken, and rId4 is returned.
    for (int n = static_cast<int>(m_list.size()) + 1;; ++n) {
        id = "rId" + std::to_string(n);
        if (!taken.count(id))
            break;
    }
    pugi::xml_node root = m_doc->document_element();
    // The new element takes the root's prefix, so a part whose root is written as x:Relationships
    // gets x:Relationship children.
    const std::string name = XmlNames::qualify(XmlNames::prefix(root.name()), "Relationship");
    pugi::xml_node node = root.append_child(name.c_str());
    node.append_attribute("Id") = id.c_str();
    node.append_attribute("Type") = type.c_str();
    node.append_attribute("Target") = target.c_str();
    // Added entries are always internal; no TargetMode attribute is written for them.
    m_list.push_back({ id, type, target, false });
    m_nodes.push_back(node);
    m_dirty = true;
    return id;
}

void Relationships::remove(std::string_view id)
{
    // Only the first entry with the id is removed; an unknown id changes nothing and leaves the
    // dirty flag as it was.
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i].id != id)
            continue;
        m_nodes[i].parent().remove_child(m_nodes[i]);
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(i));
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(i));
        m_dirty = true;
        return;
    }
}

std::string Relationships::serialize() const
{
    return XmlLoader::save(*m_doc, m_encoding);
}

} // namespace engine
