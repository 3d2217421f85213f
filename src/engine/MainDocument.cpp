#include "MainDocument.h"

#include "EngineError.h"
#include "Package.h"
#include "XmlLoader.h"
#include "XmlNames.h"
#include "XmlSpan.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool isOff(std::string_view value)
{
    return value == "0" || value == "false" || value == "off";
}

bool skipped(pugi::xml_node node)
{
    return XmlNames::is(node, Ns::W, "sectPrChange") || XmlNames::is(node, Ns::W, "pPrChange")
        || XmlNames::is(node, Ns::W, "txbxContent") || XmlNames::is(node, Ns::Mc, "Fallback");
}

bool laterThanTitlePage(pugi::xml_node node)
{
    static const char* const later[]
        = { "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings", "sectPrChange" };
    for (const char* name : later)
        if (XmlNames::is(node, Ns::W, name))
            return true;
    return false;
}

const char* referenceName(StoryKind kind)
{
    return kind == StoryKind::Header ? "headerReference" : "footerReference";
}

const char* slotName(StorySlot slot)
{
    switch (slot) {
    case StorySlot::First:
        return "first";
    case StorySlot::Even:
        return "even";
    case StorySlot::Default:
        break;
    }
    return "default";
}

} // namespace

MainDocument::MainDocument(Package& package, std::string part)
    : m_package(package)
    , m_part(std::move(part))
{
    auto loaded = XmlLoader::load(m_package.read(m_part), m_package.path(), m_part);
    m_doc = std::move(loaded.doc);
    m_encoding = loaded.encoding;
    m_text = std::move(loaded.text);
    const pugi::xml_node root = m_doc->document_element();
    if (!XmlNames::is(root, Ns::W, "document"))
        throw EngineError::make(
            EngineError::Kind::NotWord, m_package.path(), "its main part is not a WordprocessingML document");
    m_strict = XmlNames::uriOf(root, XmlNames::prefix(root.name())) == Namespaces::uri(Ns::W, true);
    for (pugi::xml_node child : root.children())
        if (XmlNames::is(child, Ns::W, "body"))
            m_body = child;
    if (!m_body)
        throw EngineError::make(EngineError::Kind::Damaged, m_package.path(), "the document has no body");
    discover(m_body);
}

MainDocument::~MainDocument() = default;

void MainDocument::discover(pugi::xml_node body)
{
    bool finalFound = false;
    std::vector<pugi::xml_node> stack;
    for (pugi::xml_node child = body.last_child(); child; child = child.previous_sibling())
        stack.push_back(child);
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node.type() != pugi::node_element || skipped(node))
            continue;
        if (std::strstr(node.name(), "sectPr") && XmlNames::is(node, Ns::W, "sectPr")) {
            const pugi::xml_node parent = node.parent();
            if (parent == body || XmlNames::is(parent, Ns::W, "pPr")) {
                Section section;
                section.sectPr = node;
                readReferences(section);
                m_sections.push_back(std::move(section));
                finalFound = parent == body;
            }
            continue;
        }
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
    }
    if (!finalFound)
        m_sections.emplace_back();
}

void MainDocument::readReferences(Section& section)
{
    std::vector<pugi::xml_node> candidates;
    for (pugi::xml_node child : section.sectPr.children()) {
        if (XmlNames::is(child, Ns::Mc, "AlternateContent")) {
            for (pugi::xml_node branch : child.children())
                for (pugi::xml_node inner : branch.children())
                    candidates.push_back(inner);
        } else {
            candidates.push_back(child);
        }
    }
    for (pugi::xml_node node : candidates) {
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            if (!XmlNames::is(node, Ns::W, referenceName(kind)))
                continue;
            const std::string_view type = XmlNames::attr(node, Ns::W, "type").value();
            StorySlot slot = StorySlot::Default;
            if (type == "first")
                slot = StorySlot::First;
            else if (type == "even")
                slot = StorySlot::Even;
            section.references[static_cast<int>(kind)][static_cast<int>(slot)].push_back(node);
        }
    }
}

bool MainDocument::titlePage(int section) const
{
    const pugi::xml_node sectPr = m_sections.at(static_cast<std::size_t>(section)).sectPr;
    for (pugi::xml_node child : sectPr.children())
        if (XmlNames::is(child, Ns::W, "titlePg"))
            return !isOff(XmlNames::attr(child, Ns::W, "val").value());
    return false;
}

std::optional<std::string> MainDocument::ownReference(int section, StoryKind kind, StorySlot slot) const
{
    const auto& refs
        = m_sections.at(static_cast<std::size_t>(section)).references[static_cast<int>(kind)][static_cast<int>(slot)];
    if (refs.empty())
        return std::nullopt;
    return std::string(XmlNames::attr(refs.front(), Ns::R, "id").value());
}

std::string MainDocument::prefixFor(pugi::xml_node node, Ns ns)
{
    std::string prefix;
    if (XmlNames::findPrefix(node, ns, prefix))
        return prefix;
    const std::string declared(ns == Ns::R ? "r" : "w");
    node.append_attribute(("xmlns:" + declared).c_str()) = std::string(Namespaces::uri(ns, m_strict)).c_str();
    return declared;
}

pugi::xml_node MainDocument::ensureSectPr(int section)
{
    Section& s = m_sections.at(static_cast<std::size_t>(section));
    if (!s.sectPr) {
        const std::string name = XmlNames::qualify(XmlNames::prefix(m_body.name()), "sectPr");
        s.sectPr = m_body.append_child(name.c_str());
        m_bodyGrew = true;
    }
    s.changed = true;
    return s.sectPr;
}

void MainDocument::setReference(int section, StoryKind kind, StorySlot slot, const std::string& id)
{
    pugi::xml_node sectPr = ensureSectPr(section);
    auto& refs
        = m_sections.at(static_cast<std::size_t>(section)).references[static_cast<int>(kind)][static_cast<int>(slot)];
    if (refs.empty()) {
        pugi::xml_node after;
        for (pugi::xml_node child : sectPr.children())
            if (XmlNames::is(child, Ns::W, "headerReference") || XmlNames::is(child, Ns::W, "footerReference"))
                after = child;
        const std::string name = XmlNames::qualify(XmlNames::prefix(sectPr.name()), referenceName(kind));
        pugi::xml_node node
            = after ? sectPr.insert_child_after(name.c_str(), after) : sectPr.prepend_child(name.c_str());
        const std::string w = prefixFor(node, Ns::W);
        node.append_attribute(XmlNames::qualify(w, "type").c_str()) = slotName(slot);
        const std::string r = prefixFor(node, Ns::R);
        node.append_attribute(XmlNames::qualify(r, "id").c_str()) = id.c_str();
        refs.push_back(node);
        return;
    }
    for (pugi::xml_node node : refs)
        XmlNames::attr(node, Ns::R, "id").set_value(id.c_str());
}

void MainDocument::setTitlePage(int section)
{
    if (titlePage(section))
        return;
    pugi::xml_node sectPr = ensureSectPr(section);
    for (pugi::xml_node child : sectPr.children()) {
        if (XmlNames::is(child, Ns::W, "titlePg")) {
            XmlNames::attr(child, Ns::W, "val").set_value("1");
            return;
        }
    }
    const std::string name = XmlNames::qualify(XmlNames::prefix(sectPr.name()), "titlePg");
    pugi::xml_node before;
    pugi::xml_node lastW;
    for (pugi::xml_node child : sectPr.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (laterThanTitlePage(child)) {
            before = child;
            break;
        }
        if (XmlNames::uriOf(child, XmlNames::prefix(child.name()))
            == XmlNames::uriOf(sectPr, XmlNames::prefix(sectPr.name())))
            lastW = child;
    }
    if (before)
        sectPr.insert_child_before(name.c_str(), before);
    else if (lastW)
        sectPr.insert_child_after(name.c_str(), lastW);
    else
        sectPr.append_child(name.c_str());
}

void MainDocument::commit()
{
    struct Splice {
        std::size_t from;
        std::size_t to;
        std::string text;
    };
    std::vector<Splice> splices;
    bool spliceable = true;
    for (const Section& section : m_sections) {
        if (!section.changed || !spliceable)
            continue;
        if (m_bodyGrew && section.sectPr.parent() == m_body && section.sectPr == m_body.last_child()
            && section.sectPr.offset_debug() < 0) {
            const auto body = XmlSpan::of(m_text, m_body);
            if (!body || body->selfClosing) {
                spliceable = false;
                continue;
            }
            splices.push_back({ body->closeStart, body->closeStart, XmlLoader::print(section.sectPr) });
            continue;
        }
        const auto span = XmlSpan::of(m_text, section.sectPr);
        if (!span) {
            spliceable = false;
            continue;
        }
        splices.push_back({ span->start, span->end, XmlLoader::print(section.sectPr) });
    }
    if (splices.empty() && spliceable)
        return;
    if (!spliceable) {
        std::string text = XmlLoader::save(*m_doc, m_encoding);
        m_package.replace(m_part, std::move(text));
        return;
    }
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.from < b.from; });
    std::string out;
    out.reserve(m_text.size() + 256);
    std::size_t at = 0;
    for (const Splice& s : splices) {
        out.append(m_text, at, s.from - at);
        out += s.text;
        at = s.to;
    }
    out.append(m_text, at, std::string::npos);
    m_package.replace(m_part, m_encoding.fromUtf8(std::move(out)));
}

} // namespace engine
