/*
 * Parses [Content_Types].xml and gives each part its type, first from an Override naming the part
 * and then from a Default matching its extension. Override elements are indexed by lower-cased
 * part name when loaded; setOverride and removeOverride change the XML and that index together and
 * mark it dirty, and serialize() writes the document back in the encoding it was loaded in.
 */
#include "ContentTypes.h"

#include "EngineError.h"
#include "PartName.h"
#include "XmlLoader.h"
#include "XmlNames.h"

namespace engine {

namespace {

std::string partOf(const char* partName)
{
    // Drops one leading '/', so "/word/document.xml" becomes "word/document.xml".
    std::string_view name = partName;
    if (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    return std::string(name);
}

} // namespace

ContentTypes::ContentTypes(std::string_view xml, const std::string& path)
{
    auto loaded = XmlLoader::load(std::string(xml), path, "[Content_Types].xml");
    m_doc = std::move(loaded.doc);
    m_encoding = loaded.encoding;
    if (!XmlNames::is(m_doc->document_element(), Ns::ContentTypes, "Types"))
        throw EngineError::make(EngineError::Kind::Damaged, path, "[Content_Types].xml lists no content types");
    for (pugi::xml_node node : m_doc->document_element().children())
        if (XmlNames::is(node, Ns::ContentTypes, "Override"))
            m_overrides[PartName::lower(partOf(node.attribute("PartName").value()))].push_back(node);
}

pugi::xml_node ContentTypes::findOverride(std::string_view part) const
{
    const auto it = m_overrides.find(PartName::lower(part));
    return it == m_overrides.end() || it->second.empty() ? pugi::xml_node() : it->second.front();
}

std::string ContentTypes::typeOf(std::string_view part) const
{
    if (pugi::xml_node node = findOverride(part))
        return node.attribute("ContentType").value();
    // Defaults are tried in document order, each Extension attribute lower-cased before comparing;
    // the first match wins.
    const std::string extension = PartName::extension(part);
    for (pugi::xml_node node : m_doc->document_element().children())
        if (XmlNames::is(node, Ns::ContentTypes, "Default")
            && PartName::lower(node.attribute("Extension").value()) == extension)
            return node.attribute("ContentType").value();
    return {};
}

void ContentTypes::setOverride(std::string_view part, const std::string& type)
{
    pugi::xml_node node = findOverride(part);
    if (!node) {
        pugi::xml_node root = m_doc->document_element();
        // The new element takes the root element's prefix, so it stays in the root's namespace.
        const std::string name = XmlNames::qualify(XmlNames::prefix(root.name()), "Override");
        node = root.append_child(name.c_str());
        // The index holds names without '/', the attribute with it.
        std::string partName(1, '/');
        partName += part;
        node.append_attribute("PartName") = partName.c_str();
        node.append_attribute("ContentType");
        m_overrides[PartName::lower(part)].push_back(node);
    }
    node.attribute("ContentType") = type.c_str();
    m_dirty = true;
}

void ContentTypes::removeOverride(std::string_view part)
{
    const auto it = m_overrides.find(PartName::lower(part));
    if (it == m_overrides.end())
        return;
    // Every duplicate goes, not only the one findOverride would return.
    for (pugi::xml_node node : it->second) {
        node.parent().remove_child(node);
        m_dirty = true;
    }
    // Erased, so a later setOverride for this part appends a fresh element.
    m_overrides.erase(it);
}

std::vector<std::string> ContentTypes::overrides() const
{
    std::vector<std::string> out;
    for (pugi::xml_node node : m_doc->document_element().children())
        if (XmlNames::is(node, Ns::ContentTypes, "Override"))
            out.push_back(partOf(node.attribute("PartName").value()));
    return out;
}

std::string ContentTypes::serialize() const
{
    return XmlLoader::save(*m_doc, m_encoding);
}

} // namespace engine
