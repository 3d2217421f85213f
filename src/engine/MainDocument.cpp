/*
 * Reads the main document part as a stream and keeps only what section edits need: the body's
 * name, namespace scope and byte offsets, and each w:sectPr that is a child of the body or of a
 * paragraph's w:pPr. Each kept sectPr is parsed on its own into a small pugixml tree under
 * m_slices, along with its byte range. The constructor runs scan, which feeds bytes to
 * XmlStreamScanner; its elementStart and elementEnd callbacks give each open element a Role and
 * collect the kept sections. The setters only change those trees and mark sections changed. commit
 * turns changed sections into byte splices over the unchanged bytes of the part.
 */
#include "MainDocument.h"

#include "EngineError.h"
#include "Limits.h"
#include "Package.h"
#include "SpliceStream.h"
#include "XmlLoader.h"
#include "XmlNames.h"

#include <algorithm>

namespace engine {

namespace {

// Thrown out of the stream once its first bytes show an encoding other than UTF-8.
struct NotUtf8 { };
// Bytes buffered before PartEncoding decides; a part shorter than this is decided once the stream
// ends.
constexpr std::size_t encodingPeek = 4096; // enough for any declaration

// Only these three spellings turn a flag off; titlePage treats any other value as on.
bool isOff(std::string_view value)
{
    return value == "0" || value == "false" || value == "off";
}

// Children of sectPr that come after titlePg in its child order, so setTitlePage inserts titlePg
// before the first of them.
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

// Gives the w:type value for a slot; Default, and any value the switch does not name, fall through
// to "default".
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
    // The scan throws EngineError for a root that is not w:document and for exceeded limits,
    // before the body check below runs.
    scan();
    if (!m_body)
        throw EngineError::make(EngineError::Kind::Damaged, m_package.path(), "the document has no body");
    // With no body-level sectPr, an empty Section stands for the body's final properties: it has
    // no sectPr and inPart stays false, so ensureSectPr creates one and commit inserts it at the
    // body's close.
    if (!m_finalFound)
        m_sections.emplace_back();
}

MainDocument::~MainDocument() = default;

void MainDocument::scan()
{
    // The scanner lives on this stack frame; m_scanner points to it only while scanning and is
    // cleared at the end.
    XmlStreamScanner scanner(*this, m_package.path(), m_part);
    m_scanner = &scanner;
    std::string head;
    bool decided = false;
    // Decides the encoding from the buffered head. On UTF-8 it feeds the head to the scanner and
    // frees the buffer, and later chunks go straight through. Otherwise it throws NotUtf8 before
    // anything is fed.
    const auto decide = [&] {
        decided = true;
        m_encoding = PartEncoding::of(head);
        if (!m_encoding.isUtf8())
            throw NotUtf8 {};
        scanner.feed(head);
        head = std::string();
    };
    try {
        // Chunks are buffered in head until encodingPeek bytes have arrived.
        m_package.stream(m_part, [&](const char* data, std::size_t size) {
            if (decided) {
                scanner.feed(std::string_view(data, size));
                return;
            }
            head.append(data, size);
            if (head.size() >= encodingPeek)
                decide();
        });
        // A part shorter than encodingPeek is decided here, once the stream has ended.
        if (!decided)
            decide();
        scanner.finish();
    } catch (const NotUtf8&) {
        // nullopt means the bytes are not valid in the encoding the part declares, which is
        // reported as damage.
        auto text = m_encoding.toUtf8(m_package.read(m_part));
        if (!text)
            throw EngineError::make(EngineError::Kind::Damaged, m_package.path(),
                "the part " + m_part + " is not valid text in the encoding it starts with");
        m_text = std::move(*text);
        // The second scan must start with no roles, sections or body left over from the first.
        m_roles.clear();
        m_sections.clear();
        m_body.reset();
        // Offsets recorded from here on count bytes of m_text, which commit later splices before
        // encoding the result back.
        XmlStreamScanner whole(*this, m_package.path(), m_part);
        m_scanner = &whole;
        whole.feed(*m_text);
        whole.finish();
    }
    m_scanner = nullptr;
    // Roles matter only while scanning; assigning an empty vector releases their memory as well.
    m_roles = std::vector<Role>();
}

void MainDocument::elementStart(const XmlStreamScanner::Tag& tag)
{
    // Depth 0 is the root, so the parent's role is m_roles[depth - 1].
    const auto depth = static_cast<std::size_t>(tag.depth);
    const Role parent = depth > 0 ? m_roles[depth - 1] : Role::Ignored;
    const std::string_view local = XmlNames::localName(tag.name);
    // The prefix is resolved through the scanner's current bindings, so every match below is by
    // namespace URI and never by prefix.
    const std::string_view uri = m_scanner->uri(XmlNames::prefix(tag.name));
    const auto is = [&](Ns ns, std::string_view name) { return local == name && Namespaces::matches(ns, uri); };
    Role role = Role::Ignored;
    if (depth == 0) {
        if (!is(Ns::W, "document"))
            throw EngineError::make(
                EngineError::Kind::NotWord, m_package.path(), "its main part is not a WordprocessingML document");
        // The document counts as Strict only when its root uses W's Strict URI; that choice
        // decides which URIs prefixFor declares later.
        m_strict = uri == Namespaces::uri(Ns::W, true);
        role = Role::Root;
    } else if (parent == Role::Root && is(Ns::W, "body")) {
        // Only the last body counts, as it did when the part was read whole.
        role = Role::Body;
        // A later body replaces everything gathered for an earlier one.
        m_sections.clear();
        m_finalFound = false;
        // closeStart and end are filled in by elementEnd; for a self-closing body, slash and end
        // come from this start tag.
        m_body = Body { std::string(tag.name), m_scanner->scope(), 0, tag.slash, tag.end, tag.selfClosing };
    } else if (parent == Role::Body || parent == Role::Searched || parent == Role::ParagraphProperties) {
        if (is(Ns::W, "sectPr")) {
            role = Role::Ignored;
            // A sectPr found deeper, under a Searched element, is Ignored; only one directly under
            // the body or a pPr is a section.
            if (parent == Role::Body || parent == Role::ParagraphProperties) {
                role = Role::Kept;
                // keep() asks the scanner to capture this element's text; elementEnd gets it back
                // with takeKept.
                m_scanner->keep();
                m_pending = Section();
                m_pending.start = tag.start;
                m_pendingScope = m_scanner->scope();
                // A sectPr directly in the body is the final section's.
                m_pendingFinal = parent == Role::Body;
            }
        } else if (is(Ns::W, "sectPrChange") || is(Ns::W, "pPrChange") || is(Ns::W, "txbxContent")
            || is(Ns::Mc, "Fallback")) {
            role = Role::Ignored;
        } else {
            role = is(Ns::W, "pPr") ? Role::ParagraphProperties : Role::Searched;
        }
    }
    // Truncating to depth before pushing keeps m_roles[d] as the role of the open element at depth
    // d; a sibling overwrites the previous one.
    m_roles.resize(depth);
    m_roles.push_back(role);
}

void MainDocument::elementEnd(const XmlStreamScanner::Tag& tag)
{
    // at() throws on a depth that elementStart never recorded.
    const Role role = m_roles.at(static_cast<std::size_t>(tag.depth));
    if (role == Role::Body && !tag.selfClosing) {
        m_body->closeStart = tag.start;
        m_body->end = tag.end;
    } else if (role == Role::Kept) {
        Section section = std::move(m_pending);
        section.end = tag.end;
        section.inPart = true;
        const std::string xml = m_scanner->takeKept();
        m_keptBytes += xml.size();
        // Both limits are checked as each section closes, so a part over a limit is rejected
        // partway through the scan.
        if (++m_keptCount > Limits::maxSections)
            throw EngineError::make(EngineError::Kind::Hostile, m_package.path(),
                "it has more than " + std::to_string(Limits::maxSections) + " sections, the most the engine accepts");
        if (m_keptBytes > Limits::maxSectionBytes)
            throw EngineError::make(EngineError::Kind::Hostile, m_package.path(),
                "its sections' properties take more than " + std::to_string(Limits::maxSectionBytes >> 20)
                    + " MB, the most the engine accepts");
        // The section is parsed under a slice that declares the scope in force at its start, so
        // its prefixes resolve as they did in the part.
        section.sectPr = XmlLoader::appendElement(slice(m_pendingScope), xml, m_package.path(), m_part);
        readReferences(section);
        m_sections.push_back(std::move(section));
        // This reflects only the most recent kept sectPr, so a paragraph's sectPr read after a
        // body-level one clears it again.
        m_finalFound = m_pendingFinal;
    }
}

pugi::xml_node MainDocument::slice(const Scope& scope)
{
    // Consecutive sections in the same scope share one holder. Only the last scope is remembered,
    // so a scope A, B, A sequence creates three holders.
    if (m_lastSlice && scope == m_lastScope)
        return m_lastSlice;
    pugi::xml_node holder = m_slices.append_child("slice");
    for (const auto& [prefix, uri] : scope)
        holder.append_attribute(prefix.empty() ? "xmlns" : ("xmlns:" + prefix).c_str()) = uri.c_str();
    m_lastSlice = holder;
    m_lastScope = scope;
    return holder;
}

void MainDocument::readReferences(Section& section)
{
    std::vector<pugi::xml_node> candidates;
    // References are also looked for one level inside every branch of mc:AlternateContent, Choice
    // and Fallback alike.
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
            // A missing or unknown w:type counts as the default slot.
            StorySlot slot = StorySlot::Default;
            if (type == "first")
                slot = StorySlot::First;
            else if (type == "even")
                slot = StorySlot::Even;
            // A slot can collect several references in document order; ownReference reads the
            // first and setReference rewrites all of them.
            section.references[static_cast<int>(kind)][static_cast<int>(slot)].push_back(node);
        }
    }
}

bool MainDocument::titlePage(int section) const
{
    // at() throws std::out_of_range for a section index outside 0..sectionCount()-1.
    const pugi::xml_node sectPr = m_sections.at(static_cast<std::size_t>(section)).sectPr;
    // The first w:titlePg child decides; with none, the section has no title page.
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
    // A prefix already bound to ns where the node stands is reused. Otherwise "r" or "w" is
    // declared on the node itself, with the URI chosen by m_strict.
    if (XmlNames::findPrefix(node, ns, prefix))
        return prefix;
    const std::string declared(ns == Ns::R ? "r" : "w");
    node.append_attribute(("xmlns:" + declared).c_str()) = std::string(Namespaces::uri(ns, m_strict)).c_str();
    return declared;
}

pugi::xml_node MainDocument::ensureSectPr(int section)
{
    Section& s = m_sections.at(static_cast<std::size_t>(section));
    // Only the body's final section can lack a sectPr. It is created in the body's scope and named
    // with the body's prefix.
    if (!s.sectPr) {
        const std::string name = XmlNames::qualify(XmlNames::prefix(m_body->name), "sectPr");
        s.sectPr = slice(m_body->scope).append_child(name.c_str());
    }
    // The section is marked changed even before the caller edits it, so commit writes it out.
    s.changed = true;
    return s.sectPr;
}

void MainDocument::setReference(int section, StoryKind kind, StorySlot slot, const std::string& id)
{
    pugi::xml_node sectPr = ensureSectPr(section);
    auto& refs
        = m_sections.at(static_cast<std::size_t>(section)).references[static_cast<int>(kind)][static_cast<int>(slot)];
    // A new reference goes after the last existing header or footer reference, or first in sectPr
    // when there is none.
    if (refs.empty()) {
        pugi::xml_node after;
        for (pugi::xml_node child : sectPr.children())
            if (XmlNames::is(child, Ns::W, "headerReference") || XmlNames::is(child, Ns::W, "footerReference"))
                after = child;
        const std::string name = XmlNames::qualify(XmlNames::prefix(sectPr.name()), referenceName(kind));
        pugi::xml_node node
            = after ? sectPr.insert_child_after(name.c_str(), after) : sectPr.prepend_child(name.c_str());
        // Prefixes are looked up from the new node, so it uses declarations in force around sectPr
        // before adding its own.
        const std::string w = prefixFor(node, Ns::W);
        node.append_attribute(XmlNames::qualify(w, "type").c_str()) = slotName(slot);
        const std::string r = prefixFor(node, Ns::R);
        node.append_attribute(XmlNames::qualify(r, "id").c_str()) = id.c_str();
        refs.push_back(node);
        return;
    }
    // When the slot already has references, only their r:id values change; w:type and position
    // stay.
    for (pugi::xml_node node : refs)
        XmlNames::attr(node, Ns::R, "id").set_value(id.c_str());
}

void MainDocument::setTitlePage(int section)
{
    // Nothing changes when the title page is already on, and the section is then not marked
    // changed.
    if (titlePage(section))
        return;
    pugi::xml_node sectPr = ensureSectPr(section);
    for (pugi::xml_node child : sectPr.children()) {
        // A titlePg that is present but off is switched on in place by setting its value to "1".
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
        // Without a later sibling to stand before, titlePg goes after the last child in sectPr's
        // own namespace, comparing URIs and never prefixes.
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
    std::vector<SpliceStream::Splice> splices;
    for (const Section& section : m_sections) {
        if (!section.changed)
            continue;
        // A section read from the part replaces its own byte range; the final section created by
        // ensureSectPr is inserted into the body instead.
        std::string text = XmlLoader::print(section.sectPr);
        if (section.inPart)
            splices.push_back({ section.start, section.end, std::move(text) });
        else if (m_body->selfClosing) // "<w:body/>" becomes "<w:body>...</w:body>"
            splices.push_back({ m_body->slash, m_body->end, ">" + text + "</" + m_body->name + ">" });
        else // the final section's properties close the body
            splices.push_back({ m_body->closeStart, m_body->closeStart, std::move(text) });
    }
    if (splices.empty())
        return;
    // Splices are put in order of their start offset, the order in which the part's bytes pass
    // through.
    std::sort(splices.begin(), splices.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    if (!m_text) {
        // A UTF-8 part is handed to the package as splices over its stored bytes, so it is never
        // held whole.
        m_package.splice(m_part, std::move(splices));
        return;
    }
    std::string out;
    out.reserve(m_text->size() + 256);
    // A part held as UTF-8 text is spliced in memory and encoded back to its own encoding before
    // replacing the part.
    SpliceStream spliced(splices, [&](const char* data, std::size_t size) { out.append(data, size); });
    spliced.feed(m_text->data(), m_text->size());
    spliced.finish();
    m_package.replace(m_part, m_encoding.fromUtf8(std::move(out)));
}

} // namespace engine
