#include "XmlLoader.h"

#include "EngineError.h"

#include <sstream>

namespace engine {

namespace {

constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi
    | pugi::parse_comments | pugi::parse_ws_pcdata;

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

XmlLoader::Loaded XmlLoader::load(std::string_view text, const std::string& path, const std::string& part)
{
    Loaded loaded;
    loaded.doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = loaded.doc->load_buffer(text.data(), text.size(), parseFlags);
    if (!result)
        throw EngineError::make(EngineError::Kind::Damaged, path,
                                "the part " + part + " is not well-formed XML: " + result.description());
    for (pugi::xml_node child : loaded.doc->children())
        if (child.type() == pugi::node_doctype)
            throw EngineError::make(EngineError::Kind::Hostile, path,
                                    "the part " + part + " declares a DOCTYPE, which Word never writes");
    if (!loaded.doc->document_element())
        throw EngineError::make(EngineError::Kind::Damaged, path, "the part " + part + " holds no XML element");
    loaded.encoding = result.encoding;
    return loaded;
}

std::string XmlLoader::save(const pugi::xml_document& doc, pugi::xml_encoding encoding)
{
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, encoding);
    return writer.text;
}

std::string XmlLoader::print(pugi::xml_node node)
{
    StringWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}

} // namespace engine
