#include "StoryPart.h"

#include "EngineError.h"
#include "Package.h"
#include "PageNumberBlocks.h"
#include "PageNumberFields.h"
#include "RelationshipUse.h"
#include "StoryText.h"
#include "XmlLoader.h"
#include "XmlNames.h"
#include "XmlSpan.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

std::string escapeAttribute(std::string_view value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The paragraph left behind keeps only its style, so the empty story keeps its usual height.
std::string emptyParagraph(pugi::xml_node root)
{
    const std::string w(XmlNames::prefix(root.name())); // load() made sure root is w:hdr or w:ftr
    std::string style;
    for (pugi::xml_node child : root.children()) {
        if (!XmlNames::is(child, Ns::W, "p"))
            continue;
        for (pugi::xml_node pPr : child.children())
            if (XmlNames::is(pPr, Ns::W, "pPr"))
                for (pugi::xml_node s : pPr.children())
                    if (XmlNames::is(s, Ns::W, "pStyle"))
                        style = XmlNames::attr(s, Ns::W, "val").value();
        break;
    }
    const auto q = [&](std::string_view local) { return XmlNames::qualify(w, local); };
    std::string out(1, '<');
    if (style.empty())
        return out.append(q("p")).append("/>");
    out.append(q("p")).append("><").append(q("pPr")).append("><").append(q("pStyle")).append(" ").append(q("val"));
    out.append("=\"")
        .append(escapeAttribute(style))
        .append("\"/></")
        .append(q("pPr"))
        .append("></")
        .append(q("p"))
        .append(">");
    return out;
}

bool alreadyEmpty(pugi::xml_node root)
{
    int paragraphs = 0;
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_pcdata
            && std::string_view(child.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
            continue;
        if (!XmlNames::is(child, Ns::W, "p") || ++paragraphs > 1)
            return false;
        for (pugi::xml_node inner : child.children()) {
            if (!XmlNames::is(inner, Ns::W, "pPr"))
                return false;
            for (pugi::xml_node property : inner.children())
                if (!XmlNames::is(property, Ns::W, "pStyle"))
                    return false;
        }
    }
    return paragraphs == 1;
}

} // namespace

StoryPart::StoryPart(Package& package, std::string part)
    : m_package(package)
    , m_part(std::move(part))
{
    take(XmlLoader::load(m_package.read(m_part), m_package.path(), m_part));
}

StoryPart::~StoryPart() = default;

void StoryPart::take(XmlLoader::Loaded loaded) const
{
    m_doc = std::move(loaded.doc);
    m_encoding = loaded.encoding;
    m_text = std::move(loaded.text);
    const pugi::xml_node root = m_doc->document_element();
    if (!XmlNames::is(root, Ns::W, "hdr") && !XmlNames::is(root, Ns::W, "ftr"))
        throw EngineError::make(
            EngineError::Kind::Damaged, m_package.path(), "the part " + m_part + " is not a header or footer");
}

pugi::xml_node StoryPart::root() const
{
    if (!m_doc)
        take(XmlLoader::load(m_package.read(m_part), m_package.path(), m_part));
    return m_doc->document_element();
}

std::string StoryPart::text() const
{
    return StoryText::of(root());
}

bool StoryPart::empty() const
{
    return alreadyEmpty(root());
}

std::vector<std::string> StoryPart::features() const
{
    std::vector<std::string> found;
    const auto add = [&](const std::string& feature) {
        if (std::find(found.begin(), found.end(), feature) == found.end())
            found.push_back(feature);
    };
    const auto fieldName = [](std::string instruction) {
        const auto begin = instruction.find_first_not_of(" \t");
        if (begin == std::string::npos)
            return std::string();
        const auto end = instruction.find_first_of(" \t\\", begin);
        return instruction.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    };
    struct Walker : pugi::xml_tree_walker {
        std::function<void(pugi::xml_node)> visit;
        bool for_each(pugi::xml_node& node) override
        {
            visit(node);
            return true;
        }
    } walker;
    walker.visit = [&](pugi::xml_node node) {
        if (node.type() != pugi::node_element)
            return;
        if (XmlNames::is(node, Ns::W, "drawing") || XmlNames::is(node, Ns::W, "pict")
            || XmlNames::is(node, Ns::W, "object"))
            add("picture");
        else if (XmlNames::is(node, Ns::W, "tbl"))
            add("table");
        else if (XmlNames::is(node, Ns::W, "fldSimple"))
            add("field " + fieldName(XmlNames::attr(node, Ns::W, "instr").value()));
        else if (XmlNames::is(node, Ns::W, "instrText") && !fieldName(node.text().get()).empty())
            add("field " + fieldName(node.text().get()));
    };
    root().traverse(walker);
    return found;
}

bool StoryPart::printsPageNumber() const
{
    return !PageNumberFields::paragraphs(root()).empty();
}

std::optional<std::set<std::string>> StoryPart::clear(bool keepPageNumbers)
{
    pugi::xml_node root = this->root();
    if (alreadyEmpty(root))
        return std::nullopt;
    pugi::xml_document scratch;
    const std::vector<pugi::xml_node> kept
        = keepPageNumbers ? PageNumberBlocks::of(root, scratch) : std::vector<pugi::xml_node>();
    std::string paragraph;
    for (const pugi::xml_node block : kept)
        paragraph += XmlLoader::print(block);
    if (kept.empty())
        paragraph = emptyParagraph(root);

    std::string out;
    const auto span = XmlSpan::of(m_text, root);
    if (span && !span->selfClosing) {
        out = m_text.substr(0, span->openEnd) + paragraph + m_text.substr(span->closeStart);
    } else if (span) {
        std::size_t slash = span->openEnd - 2;
        while (slash > span->start && m_text[slash] != '/')
            --slash;
        out = m_text.substr(0, slash) + ">" + paragraph + "</" + root.name() + ">" + m_text.substr(span->end);
    } else {
        while (root.first_child())
            root.remove_child(root.first_child());
        pugi::xml_document fresh;
        fresh.load_string(paragraph.c_str());
        if (kept.empty())
            root.append_copy(fresh.first_child());
        for (const pugi::xml_node block : kept)
            root.append_copy(block);
        out = *m_encoding.toUtf8(XmlLoader::save(*m_doc, m_encoding));
    }
    m_package.replace(m_part, m_encoding.fromUtf8(out));
    take(XmlLoader::parse(std::move(out), m_encoding, m_package.path(), m_part));
    auto used = RelationshipUse::in(m_doc->document_element());
    // A document may have thousands of stories: an emptied one is parsed again only if asked.
    m_doc.reset();
    m_text = std::string();
    return used;
}

} // namespace engine
