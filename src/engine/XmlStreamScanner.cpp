/*
 * Checks and follows an XML part fed in chunks, one byte at a time, through a state machine whose
 * state carries over between feed calls. Each element's start and end go to a Handler with byte
 * offsets over the whole stream. Open elements keep their names and namespace declarations in flat
 * buffers, so uri and scope answer for the element being reported. Each tag's bytes are retained
 * for startTag, and keep extends retention until takeKept. Limits raise Damaged or Hostile; finish
 * must follow the last chunk.
 */
#include "XmlStreamScanner.h"

#include "EngineError.h"
#include "Limits.h"
#include "PartEncoding.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::string_view xmlUri = "http://www.w3.org/XML/1998/namespace";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are accepted so UTF-8 encoded names pass; digits, '-' and '.' may follow
    // a name start but not begin a name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool breaksName(char c)
{
    return c == '<' || c == '"' || c == '\'' || c == '=' || c == '&';
}

// An attribute value with its references replaced, as a parser hands it on.
std::string unescape(const std::string& raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Only an '&' with a later ';' can start a reference; any other character is copied as it
        // is.
        const auto semi = raw[i] == '&' ? raw.find(';', i) : npos;
        if (semi == npos) {
            out += raw[i];
            continue;
        }
        const std::string_view ref(raw.data() + i + 1, semi - i - 1);
        static const std::pair<std::string_view, char> named[]
            = { { "lt", '<' }, { "gt", '>' }, { "amp", '&' }, { "quot", '"' }, { "apos", '\'' } };
        bool done = false;
        for (const auto& [name, c] : named) {
            if (ref == name) {
                out += c;
                done = true;
            }
        }
        // Numeric reference: "#x41" reads 41 in base 16 and "#65" reads 65 in base 10, both giving
        // 'A'; zero, values above 0x10FFFF and stray characters are refused.
        if (!done && ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string digits(ref.substr(hex ? 2 : 1));
            char* end = nullptr;
            const unsigned long c = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (!digits.empty() && end && *end == 0 && c > 0 && c <= 0x10FFFF) {
                appendUtf8(out, static_cast<std::uint32_t>(c));
                done = true;
            }
        }
        // An unknown or malformed reference keeps its '&', and the scan goes on after it, so the
        // rest is copied literally.
        if (!done) {
            out += raw[i];
            continue;
        }
        // Skips to the ';' of a replaced reference; the loop's increment then steps past it.
        i = semi;
    }
    return out;
}

} // namespace

XmlStreamScanner::XmlStreamScanner(Handler& handler, std::string path, std::string part)
    : m_handler(handler)
    , m_path(std::move(path))
    , m_part(std::move(part))
{
}

void XmlStreamScanner::damaged(const std::string& what) const
{
    // m_tagStart is the absolute offset of the '<' of the tag being read when the fault was found.
    throw EngineError::make(EngineError::Kind::Damaged, m_path,
        "the part " + m_part + " is not well-formed XML: " + what + " (near byte " + std::to_string(m_tagStart) + ")");
}

void XmlStreamScanner::hostile(const std::string& what) const
{
    throw EngineError::make(EngineError::Kind::Hostile, m_path, "the part " + m_part + " " + what);
}

void XmlStreamScanner::keptTooLarge() const
{
    hostile("holds section properties larger than " + std::to_string(Limits::maxKeptElement >> 20)
        + " MB, the most the engine accepts for one section");
}

void XmlStreamScanner::grow(std::string& into, char c, const char* what)
{
    // Checked before appending, so a name stops at Limits::maxXmlName bytes; the message shows
    // that limit in KB.
    if (into.size() >= Limits::maxXmlName)
        hostile(std::string("holds ") + what + " longer than " + std::to_string(Limits::maxXmlName / 1024)
            + " KB, the most the engine accepts");
    into += c;
}

void XmlStreamScanner::retain(std::string_view bytes, std::size_t from, std::size_t to)
{
    if (!m_retaining || from >= to)
        return;
    // Over the limit, a kept element is Hostile; for a plain tag retention just stops, and
    // startTag then returns empty for it.
    if (m_retained.size() + (to - from) > Limits::maxKeptElement) {
        if (m_keeping)
            keptTooLarge();
        m_tagTooLong = true;
        m_retaining = false;
        m_retained.clear();
        return;
    }
    m_retained.append(bytes.data() + from, to - from);
}

void XmlStreamScanner::feed(std::string_view bytes)
{
    // Offsets into `bytes` start again at 0 for each chunk, so a tag left open by the last chunk
    // is retained from this chunk's start.
    m_retainFrom = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (m_state == State::Text) {
            // In text, memchr jumps straight to the next '<'; the text itself is not examined.
            const void* lt = std::memchr(bytes.data() + i, '<', bytes.size() - i);
            if (!lt)
                break;
            i = static_cast<std::size_t>(static_cast<const char*>(lt) - bytes.data());
            openTag(i);
            m_state = State::Open;
            ++i;
            continue;
        }
        step(bytes[i], i, bytes);
        ++i;
    }
    // Retains the chunk's tail: the start of a tag still open or, while keeping, the text after
    // the last tag.
    retain(bytes, m_retainFrom, bytes.size());
    // m_offset counts all bytes fed before this chunk, so m_offset + i is an absolute position.
    m_offset += bytes.size();
}

void XmlStreamScanner::openTag(std::size_t i)
{
    m_tagStart = m_offset + i;
    // While keeping, retention runs on from the kept element without a break, so a new tag does
    // not restart it.
    if (m_keeping)
        return;
    m_retained.clear();
    m_tagTooLong = false;
    m_retaining = true;
    m_retainFrom = i;
}

void XmlStreamScanner::step(char c, std::size_t i, std::string_view bytes)
{
    switch (m_state) {
    case State::Text:
        break;
    case State::Open:
        if (c == '/') {
            m_name.clear();
            m_state = State::EndName;
        } else if (c == '!') {
            m_bang.clear();
            m_state = State::Bang;
        } else if (c == '?') {
            m_match = 0;
            m_state = State::Pi;
        } else if (isNameStart(c)) {
            m_name.assign(1, c);
            m_tagDecls.clear();
            m_state = State::Name;
        } else {
            damaged("'<' starts no tag");
        }
        break;
    case State::Bang: {
        m_bang += c;
        m_match = 0;
        // m_bang grows one character at a time until it equals one of the three known openings.
        if (m_bang == "--") {
            m_state = State::Comment;
        } else if (m_bang == "[CDATA[") {
            m_state = State::Cdata;
        } else if (m_bang == "DOCTYPE") {
            hostile("declares a DOCTYPE, which Word never writes");
        } else {
            // Fails as soon as no known opening continues m_bang: "<!x" fails at 'x'.
            bool prefix = false;
            for (std::string_view known : { "--", "[CDATA[", "DOCTYPE" })
                prefix = prefix || known.substr(0, m_bang.size()) == m_bang;
            if (!prefix)
                damaged("'<!' starts no comment or CDATA section");
        }
        break;
    }
    case State::Comment:
    case State::Cdata: {
        const char dash = m_state == State::Comment ? '-' : ']';
        // Counts closing characters in a row up to 2, so "--->" still ends a comment; any other
        // character resets the count.
        if (c == dash)
            m_match = m_match < 2 ? m_match + 1 : 2;
        else if (c == '>' && m_match == 2)
            m_state = State::Text;
        else
            m_match = 0;
        break;
    }
    case State::Pi:
        // Only a '>' right after '?' ends the instruction.
        if (c == '>' && m_match == 1)
            m_state = State::Text;
        else
            m_match = c == '?' ? 1 : 0;
        break;
    case State::Name:
        if (isSpace(c)) {
            m_state = State::Attrs;
        } else if (c == '/') {
            // The absolute offset of the '/' is passed on in Tag::slash for an empty element.
            m_slash = m_offset + i;
            m_state = State::SelfClose;
        } else if (c == '>') {
            closeStartTag(i, bytes);
        } else if (breaksName(c)) {
            damaged("a tag's name holds '" + std::string(1, c) + "'");
        } else {
            grow(m_name, c, "a name");
        }
        break;
    case State::Attrs:
        if (isSpace(c)) {
        } else if (c == '/') {
            m_slash = m_offset + i;
            m_state = State::SelfClose;
        } else if (c == '>') {
            closeStartTag(i, bytes);
        } else if (isNameStart(c)) {
            m_attrName.assign(1, c);
            m_state = State::AttrName;
        } else {
            damaged("a tag holds '" + std::string(1, c) + "' where an attribute should start");
        }
        break;
    case State::AttrName:
    case State::Eq:
        if (c == '=' || (m_state == State::AttrName && isSpace(c))) {
            // Only values of namespace declarations are collected; other attribute values are
            // skipped, with no storage and no length limit.
            m_valueWanted = m_attrName == "xmlns" || m_attrName.rfind("xmlns:", 0) == 0;
            m_value.clear();
            m_state = c == '=' ? State::BeforeValue : State::Eq;
        } else if (m_state == State::Eq && !isSpace(c)) {
            damaged("an attribute has no value");
        } else if (m_state == State::AttrName) {
            if (c == '>' || c == '/' || breaksName(c))
                damaged("an attribute has no value");
            grow(m_attrName, c, "a name");
        }
        break;
    case State::BeforeValue:
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_state = State::Value;
        } else if (!isSpace(c)) {
            damaged("an attribute value is not quoted");
        }
        break;
    case State::Value:
        // Only the quote that opened the value closes it, so a value in double quotes may hold an
        // apostrophe.
        if (c == m_quote)
            endAttribute();
        else if (m_valueWanted)
            grow(m_value, c, "a namespace name");
        break;
    case State::SelfClose:
        if (c != '>')
            damaged("'/' inside a tag");
        // Reached only for '>', since damaged throws.
        closeStartTag(i, bytes);
        break;
    case State::EndName:
        if (c == '>' && !m_name.empty())
            closeEndTag(i, bytes);
        else if (isSpace(c) && !m_name.empty())
            m_state = State::EndRest;
        else if (isSpace(c) || c == '>' || c == '/' || breaksName(c))
            damaged("an end tag has no name");
        else
            grow(m_name, c, "a name");
        break;
    case State::EndRest:
        if (c == '>')
            closeEndTag(i, bytes);
        else if (!isSpace(c))
            damaged("an end tag holds more than a name");
        break;
    }
}

void XmlStreamScanner::endAttribute()
{
    m_state = State::Attrs;
    if (!m_valueWanted)
        return;
    // "xmlns" declares the default namespace with an empty prefix; "xmlns:w" gives "w" after the
    // six-character lead.
    const std::string prefix = m_attrName == "xmlns" ? std::string() : m_attrName.substr(6);
    m_tagDecls.emplace_back(prefix, unescape(m_value));
    m_valueWanted = false;
}

void XmlStreamScanner::closeStartTag(std::size_t i, std::string_view bytes)
{
    // Retains the tag up to and including its '>' before the handler runs, so startTag can return
    // it from elementStart.
    retain(bytes, m_retainFrom, i + 1);
    m_retainFrom = i + 1;
    const bool selfClosing = m_state == State::SelfClose;
    m_state = State::Text;
    // An empty stack after a root was seen means a second top-level element.
    if (m_levels.empty() && m_rootSeen)
        damaged("a second element follows the root element");
    if (m_levels.size() >= Limits::maxXmlDepth)
        hostile("nests elements deeper than " + std::to_string(Limits::maxXmlDepth)
            + " levels, the most the engine accepts");
    m_rootSeen = true;
    // The level records where its name starts in m_names, the name's size and the declaration
    // count before it, so popping restores the outer scope exactly.
    m_levels.push_back({ m_names.size(), m_name.size(), m_decls.size() });
    m_names += m_name;
    // The element's own declarations join the scope before elementStart, so uri and scope resolve
    // its prefixes.
    for (auto& decl : m_tagDecls)
        m_decls.push_back(std::move(decl));
    m_tagDecls.clear();
    Tag tag;
    tag.name = m_name;
    tag.start = m_tagStart;
    tag.end = m_offset + i + 1;
    tag.slash = selfClosing ? m_slash : 0;
    tag.selfClosing = selfClosing;
    tag.depth = static_cast<int>(m_levels.size()) - 1;
    m_handler.elementStart(tag);
    // An empty element gets elementEnd with the same Tag and is popped at once.
    if (selfClosing) {
        m_handler.elementEnd(tag);
        const Level level = m_levels.back();
        m_decls.resize(level.declsBefore);
        m_names.resize(level.nameAt);
        m_levels.pop_back();
    }
    // Unless keeping, the tag's bytes are dropped after the callback; a keep call after this,
    // before another tag opens, reports keptTooLarge.
    if (!m_keeping)
        m_retaining = false;
}

void XmlStreamScanner::closeEndTag(std::size_t i, std::string_view bytes)
{
    retain(bytes, m_retainFrom, i + 1);
    m_retainFrom = i + 1;
    m_state = State::Text;
    if (m_levels.empty())
        damaged("</" + m_name + "> closes no element");
    const Level level = m_levels.back();
    const std::string_view open(m_names.data() + level.nameAt, level.nameSize);
    // Names are compared as written, prefix included.
    if (open != m_name)
        damaged("</" + m_name + "> closes <" + std::string(open) + ">");
    Tag tag;
    tag.name = m_name;
    tag.start = m_tagStart;
    tag.end = m_offset + i + 1;
    tag.depth = static_cast<int>(m_levels.size()) - 1;
    m_handler.elementEnd(tag);
    // The element's declarations are dropped only after elementEnd, so the handler can still
    // resolve names within it.
    m_decls.resize(level.declsBefore);
    m_names.resize(level.nameAt);
    m_levels.pop_back();
    if (!m_keeping)
        m_retaining = false;
}

void XmlStreamScanner::finish()
{
    // The stream must end in text, with every element closed and a root seen.
    if (m_state != State::Text)
        damaged("the part ends inside a tag, comment or CDATA section");
    if (!m_levels.empty()) {
        const Level level = m_levels.back();
        damaged("the part ends before </" + m_names.substr(level.nameAt, level.nameSize) + ">");
    }
    if (!m_rootSeen)
        throw EngineError::make(EngineError::Kind::Damaged, m_path, "the part " + m_part + " holds no XML element");
}

std::string_view XmlStreamScanner::uri(std::string_view prefix) const
{
    if (prefix == "xml")
        return xmlUri;
    // Searches innermost first, so a rebinding in a nested element shadows the outer one; returns
    // "" when the prefix is unbound.
    for (auto it = m_decls.rbegin(); it != m_decls.rend(); ++it)
        if (it->first == prefix)
            return it->second;
    return {};
}

std::vector<std::pair<std::string, std::string>> XmlStreamScanner::scope() const
{
    std::vector<std::pair<std::string, std::string>> out;
    // Keeps the innermost binding of each prefix, inner ones first.
    for (auto it = m_decls.rbegin(); it != m_decls.rend(); ++it) {
        bool seen = false;
        for (const auto& known : out)
            seen = seen || known.first == it->first;
        if (!seen)
            out.push_back(*it);
    }
    return out;
}

void XmlStreamScanner::keep()
{
    // Needs the current tag's bytes still held. That holds during elementStart or elementEnd for a
    // tag that was not too long, but not after a callback returns unless already keeping.
    if (!m_retaining || m_tagTooLong)
        keptTooLarge();
    m_keeping = true;
}

std::string_view XmlStreamScanner::startTag(const Tag& tag) const
{
    const auto size = static_cast<std::size_t>(tag.end - tag.start);
    if (!m_retaining || m_tagTooLong || m_retained.size() < size)
        return {};
    // The retained bytes end with the tag being reported, so their last tag.end - tag.start bytes
    // are that tag.
    return std::string_view(m_retained).substr(m_retained.size() - size);
}

std::string XmlStreamScanner::takeKept()
{
    m_keeping = false;
    m_retaining = false;
    // Moves the bytes out and leaves a fresh empty buffer for the next tag.
    std::string kept = std::move(m_retained);
    m_retained = std::string();
    return kept;
}

} // namespace engine
