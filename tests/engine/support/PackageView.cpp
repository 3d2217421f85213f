/*
 * Loads every entry of a zip package into memory, keyed by name and also listed in archive order,
 * and finds the main part through the officeDocument relationship in _rels/.rels. Queries about
 * sections, header and footer references, titlePg and evenAndOddHeaders parse the main part or its
 * relationships again on each call. They match elements and attributes by local name, so any
 * prefix works. problems() checks the package as a whole: a content type for each part,
 * well-formed XML and relationship parts, and relationship targets that exist, with part names
 * compared case-insensitively.
 */
#include "PackageView.h"

#include "ZipFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

// Returns the name after the first colon, or the whole name when it has no prefix: "w:sectPr"
// gives "sectPr".
std::string local(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// First attribute whose local name matches, skipping namespace declarations such as xmlns:val;
// empty when none matches, and callers treat that like an absent attribute.
std::string attrByLocal(pugi::xml_node node, const char* name)
{
    for (pugi::xml_attribute a : node.attributes())
        if (local(a.name()) == name && std::strncmp(a.name(), "xmlns", 5) != 0)
            return a.value();
    return {};
}

// Relationship part of a part: "word/document.xml" gives "word/_rels/document.xml.rels", and the
// empty name gives "_rels/.rels".
std::string relsOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// A leading slash makes the target package-absolute; otherwise it is joined to the source's folder
// and lexically normalised. Example: source "word/document.xml" with target "../media/a.png" gives
// "media/a.png", and source "" with "word/document.xml" stays "word/document.xml".
std::string resolve(const std::string& source, const std::string& target)
{
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    const auto slash = source.rfind('/');
    std::filesystem::path joined
        = std::filesystem::path(slash == std::string::npos ? "" : source.substr(0, slash)) / target;
    return joined.lexically_normal().generic_string();
}

struct Rel {
    std::string id, type, target;
    bool external;
};

// Each child of the root becomes a Rel with whatever Id, Type and Target it carries, and only
// TargetMode "External" marks it external. Throws when the XML does not parse.
std::vector<Rel> relsIn(const std::string& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        throw std::runtime_error("unparsable relationships");
    std::vector<Rel> out;
    for (pugi::xml_node node : doc.document_element().children())
        out.push_back({ node.attribute("Id").value(), node.attribute("Type").value(), node.attribute("Target").value(),
            std::string(node.attribute("TargetMode").value()) == "External" });
    return out;
}

// Depth-first over element children only; when visit returns false, the walk stays out of that
// element's subtree.
void walk(pugi::xml_node node, const std::function<bool(pugi::xml_node)>& visit)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && visit(child))
            walk(child, visit);
}

} // namespace

// Duplicate names throw instead of letting a later entry win, and m_order keeps archive order for
// parts(). The main part is the target of a relationship whose type ends in officeDocument with
// something before it, so transitional and Strict types both match and the last match wins. A
// package without _rels/.rels throws from bytes().
PackageView::PackageView(const std::string& path, bool strict)
{
    for (auto& [name, data] : ZipFile::readAll(path, strict)) {
        if (m_parts.count(name))
            throw std::runtime_error("duplicate entry " + name);
        m_order.push_back(name);
        m_parts[name] = std::move(data);
    }
    for (const Rel& rel : relsIn(bytes("_rels/.rels")))
        if (rel.type.size() > 14 && rel.type.substr(rel.type.size() - 14) == "officeDocument")
            m_main = resolve("", rel.target);
}

bool PackageView::has(const std::string& part) const
{
    return m_parts.count(part) > 0;
}

const std::string& PackageView::bytes(const std::string& part) const
{
    const auto it = m_parts.find(part);
    if (it == m_parts.end())
        throw std::runtime_error("no part " + part);
    return it->second;
}

std::vector<std::string> PackageView::parts() const
{
    return m_order;
}

namespace {

// Section properties in document order, leaving out a revision's old properties.
std::vector<pugi::xml_node> sectPrs(const pugi::xml_document& doc)
{
    std::vector<pugi::xml_node> out;
    walk(doc.document_element(), [&](pugi::xml_node node) {
        const std::string name = local(node.name());
        if (name == "sectPrChange")
            return false;
        // The walk does not search further inside a sectPr it has collected.
        if (name == "sectPr") {
            out.push_back(node);
            return false;
        }
        return true;
    });
    return out;
}

} // namespace

// Counts sectPr elements in a fresh parse of the main part, both in paragraph properties and at
// body level.
int PackageView::sections() const
{
    pugi::xml_document doc;
    doc.load_string(bytes(m_main).c_str());
    return static_cast<int>(sectPrs(doc).size());
}

// Finds a main-part relationship whose type ends in /settings, then a top-level evenAndOddHeaders
// element in that part. The element with no val, or with any val other than 0, false or off,
// counts as on. Each settings relationship is tried in turn until one holds the element.
bool PackageView::evenAndOdd() const
{
    for (const Rel& rel : relsIn(bytes(relsOf(m_main)))) {
        if (rel.type.size() < 9 || rel.type.substr(rel.type.size() - 9) != "/settings")
            continue;
        pugi::xml_document doc;
        doc.load_string(bytes(resolve(m_main, rel.target)).c_str());
        for (pugi::xml_node child : doc.document_element().children())
            if (local(child.name()) == "evenAndOddHeaders") {
                const std::string val = attrByLocal(child, "val");
                return val != "0" && val != "false" && val != "off";
            }
    }
    return false;
}

// Same on/off rule as evenAndOdd(), applied to the direct children of that section's sectPr; at()
// throws std::out_of_range for an index past the last section.
bool PackageView::titlePg(int section) const
{
    pugi::xml_document doc;
    doc.load_string(bytes(m_main).c_str());
    for (pugi::xml_node child : sectPrs(doc).at(static_cast<std::size_t>(section)).children())
        if (local(child.name()) == "titlePg") {
            const std::string val = attrByLocal(child, "val");
            return val != "0" && val != "false" && val != "off";
        }
    return false;
}

// Walks back from `section` to the first, so a section without a matching reference inherits the
// nearest earlier one. Example: asking section 2 for the default header when only section 0 has
// one returns section 0's part. The first matching reference found decides, and if its id has no
// main relationship the result is nullopt without looking further back.
std::optional<std::string> PackageView::storyPart(int section, char kind, const std::string& type) const
{
    pugi::xml_document doc;
    doc.load_string(bytes(m_main).c_str());
    const auto list = sectPrs(doc);
    const std::string element = kind == 'H' ? "headerReference" : "footerReference";
    for (int s = section; s >= 0; --s) {
        for (pugi::xml_node child : list.at(static_cast<std::size_t>(s)).children()) {
            if (local(child.name()) != element || attrByLocal(child, "type") != type)
                continue;
            const std::string id = attrByLocal(child, "id");
            for (const Rel& rel : relsIn(bytes(relsOf(m_main))))
                if (rel.id == id)
                    return resolve(m_main, rel.target);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// parse_ws_pcdata keeps whitespace-only text, so a run holding a single space still counts.
// Collects the text of every element whose local name is t, under any prefix, and the string
// attribute of every textpath, in document order.
std::string PackageView::textOf(const std::string& xml)
{
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    std::string out;
    walk(doc, [&](pugi::xml_node node) {
        const std::string name = local(node.name());
        if (name == "t")
            out += node.text().get();
        if (name == "textpath")
            out += attrByLocal(node, "string");
        return true;
    });
    return out;
}

// Empty when storyPart() finds no part.
std::string PackageView::storyText(int section, char kind, const std::string& type) const
{
    const auto part = storyPart(section, kind, type);
    return part ? textOf(bytes(*part)) : std::string();
}

// Blank means either no story, or a root with exactly one child element that is a paragraph whose
// descendants are only pPr and pStyle. An empty root, a second block or any run makes the story
// non-blank.
bool PackageView::storyBlank(int section, char kind, const std::string& type) const
{
    const auto part = storyPart(section, kind, type);
    if (!part)
        return true;
    pugi::xml_document doc;
    doc.load_string(bytes(*part).c_str());
    int blocks = 0;
    bool onlyStyle = true;
    for (pugi::xml_node child : doc.document_element().children()) {
        ++blocks;
        if (local(child.name()) != "p")
            return false;
        walk(child, [&](pugi::xml_node node) {
            const std::string name = local(node.name());
            if (name != "pPr" && name != "pStyle")
                onlyStyle = false;
            return true;
        });
    }
    return blocks == 1 && onlyStyle;
}

// Gathers every problem instead of stopping at the first, except that an unparsable content types
// part ends the check.
std::vector<std::string> PackageView::problems() const
{
    std::vector<std::string> out;
    // Maps each lowercased name to the real name, so the lookups below ignore case.
    std::map<std::string, std::string> lowerNames;
    for (const auto& [name, data] : m_parts)
        lowerNames[lower(name)] = name;

    pugi::xml_document types;
    if (!types.load_string(bytes("[Content_Types].xml").c_str()))
        return { "unparsable [Content_Types].xml" };
    std::map<std::string, bool> overridden;
    std::map<std::string, bool> defaults;
    for (pugi::xml_node node : types.document_element().children()) {
        if (local(node.name()) == "Override") {
            // Override part names start with "/", which is dropped so they compare with entry
            // names.
            const std::string part = std::string(node.attribute("PartName").value()).substr(1);
            if (!lowerNames.count(lower(part)))
                out.push_back("Override for missing part " + part);
            overridden[lower(part)] = true;
        } else if (local(node.name()) == "Default") {
            defaults[lower(node.attribute("Extension").value())] = true;
        }
    }
    for (const auto& [name, data] : m_parts) {
        // Names ending in / are directory entries and need no content type.
        if (name == "[Content_Types].xml" || name.back() == '/')
            continue;
        const auto dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : lower(name.substr(dot + 1));
        // A part is typed when an Override names it or a Default covers its extension, both
        // compared in lower case; a name without a dot has the empty extension.
        if (!overridden.count(lower(name)) && !defaults.count(extension))
            out.push_back("no content type for " + name);
        if (extension == "xml" || extension == "rels") {
            pugi::xml_document doc;
            if (!doc.load_buffer(data.data(), data.size()))
                out.push_back("unparsable XML in " + name);
        }
        if (extension == "rels") {
            const auto marker = name.find("_rels/");
            // Derives the source part from the rels name: "word/_rels/document.xml.rels" gives
            // "word/" plus "document.xml". "_rels/.rels" gives the empty source, which stands for
            // the package itself and is not checked.
            const std::string source = name.substr(0, marker) + name.substr(marker + 6, name.size() - marker - 6 - 5);
            if (!source.empty() && !lowerNames.count(lower(source)))
                out.push_back("relationships of missing part " + source);
            // Internal targets are resolved against the source part and must exist; external
            // targets are skipped.
            for (const Rel& rel : relsIn(data))
                if (!rel.external && !lowerNames.count(lower(resolve(source, rel.target))))
                    out.push_back(name + " " + rel.id + " points at missing " + resolve(source, rel.target));
        }
    }
    return out;
}
