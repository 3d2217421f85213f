/*
 * Turns part bytes into a pugixml document and back. load detects the encoding and converts to
 * UTF-8; parse builds the DOM and keeps the UTF-8 text it came from. save converts the serialised
 * UTF-8 back through the same PartEncoding. appendElement and print handle one element's XML for
 * splicing.
 */
#include "XmlLoader.h"

#include "EngineError.h"

#include <sstream>

namespace engine {

namespace {

// DOCTYPE nodes are parsed rather than dropped, so parse can see and refuse them; the other flags
// keep nodes that must survive a save.
constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi
    | pugi::parse_comments | pugi::parse_ws_pcdata;

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

XmlLoader::Loaded XmlLoader::load(std::string bytes, const std::string& path, const std::string& part)
{
    const PartEncoding encoding = PartEncoding::of(bytes);
    auto text = encoding.toUtf8(std::move(bytes));
    if (!text)
        throw EngineError::make(
            EngineError::Kind::Damaged, path, "the part " + part + " is not valid text in the encoding it starts with");
    return parse(std::move(*text), encoding, path, part);
}

XmlLoader::Loaded XmlLoader::parse(
    std::string text, PartEncoding encoding, const std::string& path, const std::string& part)
{
    // The text is moved into Loaded before parsing, so the DOM's parse offsets refer to
    // loaded.text.
    Loaded loaded { std::make_unique<pugi::xml_document>(), encoding, std::move(text) };
    const pugi::xml_parse_result result
        = loaded.doc->load_buffer(loaded.text.data(), loaded.text.size(), parseFlags, pugi::encoding_utf8);
    if (!result)
        throw EngineError::make(
            EngineError::Kind::Damaged, path, "the part " + part + " is not well-formed XML: " + result.description());
    // A DOCTYPE can only stand among the document's top-level children, so only those are checked.
    for (pugi::xml_node child : loaded.doc->children())
        if (child.type() == pugi::node_doctype)
            throw EngineError::make(
                EngineError::Kind::Hostile, path, "the part " + part + " declares a DOCTYPE, which Word never writes");
    if (!loaded.doc->document_element())
        throw EngineError::make(EngineError::Kind::Damaged, path, "the part " + part + " holds no XML element");
    return loaded;
}

pugi::xml_node XmlLoader::appendElement(
    pugi::xml_node parent, std::string_view xml, const std::string& path, const std::string& part)
{
    const pugi::xml_parse_result result = parent.append_buffer(xml.data(), xml.size(), parseFlags, pugi::encoding_utf8);
    if (!result)
        throw EngineError::make(
            EngineError::Kind::Damaged, path, "the part " + part + " is not well-formed XML: " + result.description());
    // If the fragment parsed but ended in text, a comment or nothing, the last child is not an
    // element.
    const pugi::xml_node element = parent.last_child();
    if (element.type() != pugi::node_element)
        throw EngineError::make(EngineError::Kind::Damaged, path, "the part " + part + " holds no XML element");
    return element;
}

std::string XmlLoader::save(const pugi::xml_document& doc, PartEncoding encoding)
{
    StringWriter writer;
    // format_raw adds no indentation, and format_no_declaration stops pugixml adding a declaration
    // of its own; a parsed declaration node is still written.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return encoding.fromUtf8(std::move(writer.text));
}

std::string XmlLoader::print(pugi::xml_node node)
{
    StringWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}

} // namespace engine
