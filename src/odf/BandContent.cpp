/*
 * Parses one header or footer band's XML on its own and answers questions about it: its text, its
 * non-text features, whether it prints a page number, why it cannot be duplicated, and what it
 * becomes when emptied. The constructor wraps the content in an element that redeclares the
 * namespaces in scope, parses it and keeps the parsed text in m_text. Queries walk the parsed
 * tree, and emptied() also cuts byte ranges out of m_text through bytesOf().
 */
#include "BandContent.h"

#include "EngineError.h"
#include "PartEncoding.h"
#include "XmlLoader.h"
#include "XmlNames.h"
#include "XmlSpan.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace odf {

namespace {

using engine::EngineError;

constexpr const char* kWrapper = "band";
constexpr int kMaxDepth = 256; // far beyond any header; what we walk below recurses

// How deep elements nest below `root`, found without recursion.
int depthBelow(pugi::xml_node root)
{
    // The walk is iterative, so deep nesting cannot exhaust the stack. Children of `root` count as
    // depth 0: for root > a > b, stepping into b makes depth 1, then climbing back past a to root
    // ends the loop, and the result is 1.
    int depth = 0;
    int deepest = 0;
    pugi::xml_node at = root.first_child();
    while (at && at != root) {
        if (at.first_child()) {
            at = at.first_child();
            deepest = std::max(deepest, ++depth);
            continue;
        }
        while (at != root && !at.next_sibling()) {
            at = at.parent();
            --depth;
        }
        if (at != root)
            at = at.next_sibling();
    }
    return deepest;
}

struct FieldName {
    const char* local;
    const char* shown;
};

// author-name and initial-creator share one label, which features() then lists only once.
constexpr FieldName kFields[] = { { "page-number", "field PAGE" }, { "page-count", "field NUMPAGES" },
    { "date", "field DATE" }, { "time", "field TIME" }, { "file-name", "field FILENAME" }, { "title", "field TITLE" },
    { "subject", "field SUBJECT" }, { "chapter", "field CHAPTER" }, { "author-name", "field AUTHOR" },
    { "initial-creator", "field AUTHOR" } };

bool isParagraph(pugi::xml_node node)
{
    return OdfNames::is(node, OdfNames::text, "p") || OdfNames::is(node, OdfNames::text, "h");
}

bool isPageNumber(pugi::xml_node node)
{
    return OdfNames::is(node, OdfNames::text, "page-number") || OdfNames::is(node, OdfNames::text, "page-count");
}

bool inDraw(pugi::xml_node node)
{
    return OdfNames::uriOf(node, OdfNames::prefix(node.name())) == OdfNames::draw;
}

// Calls `visit` on every element below `node` in document order; it answers whether to go into it.
void walk(pugi::xml_node node, const std::function<bool(pugi::xml_node)>& visit)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && visit(child))
            walk(child, visit);
}

} // namespace

BandContent::BandContent(std::string_view content, const OdfNames::Scope& scope, std::string path)
    : m_path(std::move(path))
    , m_scope(scope)
{
    // Redeclaring the scope's namespaces lets prefixes in the content resolve as they did where
    // the band stands.
    std::string wrapped = std::string("<") + kWrapper + OdfNames::declarations(scope) + ">";
    wrapped.append(content);
    wrapped += std::string("</") + kWrapper + ">";
    auto loaded = engine::XmlLoader::parse(std::move(wrapped), engine::PartEncoding(), m_path, "styles.xml");
    m_doc = std::move(loaded.doc);
    m_text = std::move(loaded.text);
    // This is checked before any query runs, since walk() and text() recurse once per nesting
    // level.
    if (depthBelow(m_doc->document_element()) > kMaxDepth)
        throw EngineError::make(EngineError::Kind::Hostile, m_path,
            "a header or footer nests elements deeper than " + std::to_string(kMaxDepth) + " levels");
}

BandContent::~BandContent() = default;

std::string_view BandContent::bytesOf(pugi::xml_node node) const
{
    const auto span = engine::XmlSpan::of(m_text, node);
    if (!span)
        throw EngineError::make(EngineError::Kind::Damaged, m_path, "a header or footer cannot be located");
    return std::string_view(m_text).substr(span->start, span->end - span->start);
}

void BandContent::decline(const std::string& why) const
{
    throw EngineError::make(EngineError::Kind::Unsupported, m_path, why);
}

std::string BandContent::text() const
{
    std::string out;
    // Annotations are skipped; other elements are entered, so text inside spans, links or frames
    // is collected.
    const std::function<void(pugi::xml_node)> collect = [&](pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata) {
                out += child.value();
            } else if (child.type() != pugi::node_element || OdfNames::is(child, OdfNames::office, "annotation")) {
                continue;
            } else if (OdfNames::is(child, OdfNames::text, "s")) {
                // A missing or non-numeric c gives 0 from atoi, which is raised to 1; the count is
                // capped at 1000, so c="3" adds three spaces and c="5000" adds 1000.
                const int count = std::max(1, std::atoi(OdfNames::attr(child, OdfNames::text, "c").value()));
                out.append(static_cast<std::size_t>(std::min(count, 1000)), ' ');
            } else if (OdfNames::is(child, OdfNames::text, "tab")) {
                out += '\t';
            } else if (OdfNames::is(child, OdfNames::text, "line-break")) {
                out += '\n';
            } else {
                collect(child);
                // A newline ends each paragraph or heading unless the output is empty or already
                // ends in one: paragraphs "A", "", "B" give "A\nB" once the trailing newline is
                // dropped.
                if (isParagraph(child) && !out.empty() && out.back() != '\n')
                    out += '\n';
            }
        }
    };
    collect(m_doc->document_element());
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::vector<std::string> BandContent::features() const
{
    std::vector<std::string> out;
    const auto add = [&](const std::string& feature) {
        if (std::find(out.begin(), out.end(), feature) == out.end())
            out.push_back(feature);
    };
    walk(m_doc->document_element(), [&](pugi::xml_node node) {
        // A frame counts as a picture if it holds an image, otherwise as a text box if it holds
        // one, otherwise as an object.
        if (OdfNames::is(node, OdfNames::draw, "frame")) {
            if (node.find_child([](pugi::xml_node c) { return OdfNames::is(c, OdfNames::draw, "image"); }))
                add("picture");
            else if (node.find_child([](pugi::xml_node c) { return OdfNames::is(c, OdfNames::draw, "text-box"); }))
                add("text box");
            else
                add("object");
        } else if (inDraw(node) && !inDraw(node.parent())) {
            // Only the outermost draw element counts as a shape; the draw elements inside it are
            // its parts.
            add("shape");
        } else if (OdfNames::is(node, OdfNames::table, "table")) {
            add("table");
        }
        for (const FieldName& field : kFields)
            if (OdfNames::is(node, OdfNames::text, field.local))
                add(field.shown);
        return true;
    });
    return out;
}

bool BandContent::printsPageNumber() const
{
    bool found = false;
    walk(m_doc->document_element(), [&](pugi::xml_node node) {
        found = found || isPageNumber(node);
        return !found;
    });
    return found;
}

std::string BandContent::copyRefusal() const
{
    std::string why;
    walk(m_doc->document_element(), [&](pugi::xml_node node) {
        if (node.attribute("xml:id"))
            why = "it holds an element with an identifier (xml:id)";
        for (const char* named : { "bookmark", "bookmark-start", "reference-mark", "reference-mark-start" })
            if (OdfNames::is(node, OdfNames::text, named))
                why = "it holds a bookmark or reference mark";
        // Nodes that set a reason are not entered, but later siblings are still visited and may
        // replace that reason.
        return why.empty();
    });
    return why;
}

std::string BandContent::emptied(bool keepPageNumbers) const
{
    const pugi::xml_node band = m_doc->document_element();
    // Tracked changes anywhere in the band are refused before anything is kept.
    walk(band, [&](pugi::xml_node node) {
        for (const char* change : { "change", "change-start", "change-end" })
            if (OdfNames::is(node, OdfNames::text, change))
                decline("a header or footer holds tracked changes, whose record in the body would be left behind");
        return true;
    });
    std::string kept;
    pugi::xml_node first;
    // Only top-level elements count: the first paragraph among them gives the empty result its
    // style, and with keepPageNumbers each one that holds a page number is copied.
    for (pugi::xml_node child : band.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (!first && isParagraph(child))
            first = child;
        if (!keepPageNumbers)
            continue;
        std::vector<pugi::xml_node> numbers;
        walk(child, [&](pugi::xml_node node) {
            if (isPageNumber(node))
                numbers.push_back(node);
            return true;
        });
        // walk() visits only descendants, so a page number standing directly in the band is added
        // here and then refused as not a paragraph.
        if (isPageNumber(child))
            numbers.push_back(child);
        if (numbers.empty())
            continue;
        if (!isParagraph(child))
            decline("a page number to keep stands in a table, list or section");
        // One page number with no draw element between it and the paragraph is enough to keep the
        // paragraph.
        const bool outsideFrames = std::any_of(numbers.begin(), numbers.end(), [&](pugi::xml_node number) {
            for (pugi::xml_node at = number.parent(); at && at != child; at = at.parent())
                if (inDraw(at))
                    return false;
            return true;
        });
        if (!outsideFrames)
            decline("a page number to keep stands in a frame or text box");
        // The paragraph goes whole, without the frames and shapes anchored in it.
        const std::string_view paragraph = bytesOf(child);
        // Offsets are made relative to the paragraph's start. A paragraph at bytes 100–160 of
        // m_text that holds a frame at 120–140 gives `from` 20: bytes 0–20 are kept, `at` becomes
        // 40, and bytes 40–60 follow after the walk. The frame is not entered, so draw elements
        // inside it are not cut twice.
        const std::size_t base = static_cast<std::size_t>(paragraph.data() - m_text.data());
        std::size_t at = 0;
        walk(child, [&](pugi::xml_node node) {
            if (!inDraw(node))
                return true;
            const std::string_view shape = bytesOf(node);
            const std::size_t from = static_cast<std::size_t>(shape.data() - m_text.data()) - base;
            kept.append(paragraph.substr(at, from - at));
            at = from + shape.size();
            return false;
        });
        kept.append(paragraph.substr(at));
    }
    // When nothing was kept, which is always the case without keepPageNumbers, the result is one
    // empty paragraph.
    if (!kept.empty())
        return kept;
    std::string prefix;
    std::string declare;
    // With no prefix bound to the text namespace in scope, the paragraph uses "text" and declares
    // it on itself.
    if (!OdfNames::prefixFor(m_scope, OdfNames::text, prefix)) {
        prefix = "text";
        declare = OdfNames::declarations({ { prefix, std::string(OdfNames::text) } });
    }
    std::string style;
    if (first)
        if (const pugi::xml_attribute name = OdfNames::attr(first, OdfNames::text, "style-name"))
            style = " " + prefix + ":style-name=\"" + engine::XmlNames::escapedAttribute(name.value()) + "\"";
    return "<" + prefix + ":p" + declare + style + "/>";
}

} // namespace odf
