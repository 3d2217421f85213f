/*
 * Finds which master page page 1 uses and which master pages later body paragraphs or tables
 * start, from the events of engine::XmlStreamScanner. begin binds the scanner and resets the role
 * stack. elementStart then gives each element a Role derived from its parent's: style definitions
 * under office:styles (and office:automatic-styles when enabled) are stored by family and name.
 * Paragraphs, headings and tables directly inside office:text or its flow elements are resolved
 * through their style's parent chain. Style lists and body results accumulate across parts, so a
 * style must be read before a paragraph naming it is met.
 */
#include "PageStyleUse.h"

#include "OdfNames.h"
#include "PartEncoding.h"

#include <cstdlib>

namespace odf {

namespace {

using engine::XmlStreamScanner;

constexpr int kMaxParents = 64; // deeper chains (or loops) name no master page

// Elements of office:text whose children are again the body's paragraphs and tables.
bool isFlow(std::string_view local)
{
    static const std::string_view flows[] = { "section", "list", "list-item", "list-header", "numbered-paragraph",
        "index-body", "index-title", "table-of-content", "illustration-index", "table-index", "object-index",
        "user-index", "alphabetical-index", "bibliography" };
    for (std::string_view flow : flows)
        if (local == flow)
            return true;
    return false;
}

// Resolves the five predefined entities and numeric character references. Any other reference is
// copied verbatim, as is one decoding to 0 or above U+10FFFF; for example "a&amp;b" gives "a&b"
// and "&#x41;" gives "A".
std::string unescape(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A '&' with no ';' after it is copied as an ordinary character.
        const auto semi = raw[i] == '&' ? raw.find(';', i) : std::string_view::npos;
        if (semi == std::string_view::npos) {
            out += raw[i];
            continue;
        }
        const std::string_view ref = raw.substr(i + 1, semi - i - 1);
        if (ref == "amp")
            out += '&';
        else if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string digits(ref.substr(hex ? 2 : 1));
            // strtoul stops at the first non-digit, so "&#12ab;" decodes to 12; no digits at all
            // gives 0, and the reference is then kept as written.
            const unsigned long c = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
            if (c == 0 || c > 0x10FFFF)
                out += raw.substr(i, semi - i + 1);
            else
                engine::appendUtf8(out, static_cast<std::uint32_t>(c));
        } else {
            out += raw.substr(i, semi - i + 1);
        }
        // Jumps to the ';' so the loop's increment resumes just past the reference.
        i = semi;
    }
    return out;
}

// The value of the attribute `uri`:`local` in the start tag `tag`, whose prefixes `scanner` resolves.
std::optional<std::string> attribute(
    const XmlStreamScanner& scanner, std::string_view tag, std::string_view uri, std::string_view local)
{
    // Starts after the element name, at its first whitespace, '/' or '>'.
    std::size_t i = tag.find_first_of(" \t\r\n/>");
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n'))
            ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && tag[i] != ' ' && tag[i] != '>' && tag[i] != '/')
            ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        // The value opens at the next quote of either kind; a tag with no further quoted value
        // ends the search with none.
        const std::size_t quoteAt = tag.find_first_of("\"'", i);
        if (name.empty() || quoteAt == std::string_view::npos)
            return std::nullopt;
        const std::size_t close = tag.find(tag[quoteAt], quoteAt + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view prefix = OdfNames::prefix(name);
        // Unprefixed attributes have no namespace and xmlns declarations are not looked for, so
        // both are skipped; the prefix is resolved in the scope of the tag being read.
        if (!prefix.empty() && prefix != "xmlns" && OdfNames::localName(name) == local && scanner.uri(prefix) == uri)
            return unescape(tag.substr(quoteAt + 1, close - quoteAt - 1));
        i = close + 1;
    }
    return std::nullopt;
}

} // namespace

PageStyleUse::PageStyleUse(std::string path)
    : m_path(std::move(path))
{
}

void PageStyleUse::begin(XmlStreamScanner& scanner, bool automaticStyles)
{
    m_scanner = &scanner;
    m_automaticStyles = automaticStyles;
    // Roles belong to one part only; stored styles and body results are kept for the parts read
    // after.
    m_roles.clear();
}

void PageStyleUse::elementStart(const XmlStreamScanner::Tag& tag)
{
    const auto depth = static_cast<std::size_t>(tag.depth);
    // Depth 0 has no parent; it becomes Role::Root below.
    const Role parent = depth > 0 ? m_roles[depth - 1] : Role::Ignored;
    const std::string_view local = OdfNames::localName(tag.name);
    const std::string_view uri = m_scanner->uri(OdfNames::prefix(tag.name));
    const auto is = [&](std::string_view ns, std::string_view name) { return local == name && uri == ns; };
    Role role = Role::Ignored;
    if (depth == 0) {
        // Only office:styles, office:automatic-styles and office:body under the root get a role;
        // any other element stays Ignored, and so do all its descendants, since no branch handles
        // an Ignored parent.
        role = Role::Root;
    } else if (parent == Role::Root) {
        if (is(OdfNames::office, "styles"))
            role = Role::CommonStyles;
        else if (m_automaticStyles && is(OdfNames::office, "automatic-styles"))
            role = Role::AutomaticStyles;
        else if (is(OdfNames::office, "body"))
            role = Role::Body;
    } else if (parent == Role::Body) {
        if (is(OdfNames::office, "text"))
            role = Role::Flow;
    } else if (parent == Role::CommonStyles || parent == Role::AutomaticStyles) {
        // The style element itself stays Ignored, so nothing inside it is visited.
        if (is(OdfNames::style, "style"))
            readStyle(tag, parent == Role::AutomaticStyles);
    } else if (parent == Role::Flow) {
        // The paragraph or table itself stays Ignored, so tables, frames or notes nested in it
        // never count as body starts.
        if (is(OdfNames::text, "p") || is(OdfNames::text, "h"))
            use("paragraph", tag, OdfNames::text);
        else if (is(OdfNames::table, "table"))
            use("table", tag, OdfNames::table);
        else if (uri == OdfNames::text && isFlow(local))
            role = Role::Flow;
    }
    // Cutting back to `depth` drops the roles of closed siblings and their subtrees, which keeps
    // m_roles[depth - 1] the current tag's parent without any work in elementEnd.
    m_roles.resize(depth);
    m_roles.push_back(role);
}

void PageStyleUse::readStyle(const XmlStreamScanner::Tag& tag, bool automatic)
{
    const std::string_view text = m_scanner->startTag(tag);
    const auto family = attribute(*m_scanner, text, OdfNames::style, "family");
    const auto name = attribute(*m_scanner, text, OdfNames::style, "name");
    // Only named paragraph and table styles are kept; other families cannot affect which master
    // page the body starts.
    if (!family || !name || (*family != "paragraph" && *family != "table"))
        return;
    Style style;
    style.parent = attribute(*m_scanner, text, OdfNames::style, "parent-style-name").value_or(std::string());
    style.masterPage = attribute(*m_scanner, text, OdfNames::style, "master-page-name");
    (automatic ? m_automatic : m_common)[*family + '/' + *name] = std::move(style);
}

void PageStyleUse::use(const std::string& family, const XmlStreamScanner::Tag& tag, std::string_view ns)
{
    const auto name = attribute(*m_scanner, m_scanner->startTag(tag), ns, "style-name");
    const std::string master = name ? masterPageOf(family, *name) : std::string();
    // Only the first body paragraph or table decides page 1, even when its style names no master
    // page (firstPage() then gives "Standard"); later ones count only when they name one.
    if (!m_bodySeen) {
        m_bodySeen = true;
        if (!master.empty())
            m_firstPage = master;
    } else if (!master.empty()) {
        m_laterStarts.insert(master);
    }
}

std::string PageStyleUse::masterPageOf(const std::string& family, const std::string& name) const
{
    // Climbs from the style through its parents, preferring an automatic style over a common one
    // of the same key, and returns the first master page named. For example, automatic "P1" with
    // parent "Heading", which names "Index", gives "Index". A missing style, an empty parent or
    // kMaxParents steps gives "", and so does an explicit empty master-page-name.
    std::string at = name;
    for (int step = 0; step < kMaxParents && !at.empty(); ++step) {
        const std::string key = family + '/' + at;
        const Style* style = nullptr;
        if (const auto it = m_automatic.find(key); it != m_automatic.end())
            style = &it->second;
        else if (const auto common = m_common.find(key); common != m_common.end())
            style = &common->second;
        if (!style)
            return {};
        if (style->masterPage)
            return *style->masterPage;
        at = style->parent;
    }
    return {};
}

} // namespace odf
