#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Reads a part's UTF-8 XML in pieces of any size and reports its element tags with their byte
// offsets, never holding more than the tag being read (and the element a handler asked to keep).
// It resolves namespace prefixes as they are declared and checks what a parser would refuse:
// unbalanced or misnamed end tags, broken tags, a second root, a DOCTYPE (Hostile), nesting and
// names beyond Limits. Comments, CDATA, processing instructions and attribute values (with '<'
// or '>' in them) are skipped whole. Failures are EngineErrors naming `path` and `part`.
class XmlStreamScanner {
public:
    struct Tag {
        std::string_view name; // qualified, as written
        std::uint64_t start = 0; // '<'
        std::uint64_t end = 0; // just past '>'
        std::uint64_t slash = 0; // a self-closing tag's '/' ("/>" is replaced to give it content)
        bool selfClosing = false;
        int depth = 0; // 0 for the root element
    };
    class Handler {
    public:
        virtual ~Handler() = default;
        // A start tag (a self-closing one is also reported to elementEnd right after).
        virtual void elementStart(const Tag& tag) = 0;
        virtual void elementEnd(const Tag& tag) = 0;
    };

    XmlStreamScanner(Handler& handler, std::string path, std::string part);

    void feed(std::string_view bytes);
    // Throws unless the bytes fed so far were one complete element with nothing broken around it.
    void finish();

    // The URI bound to `prefix` where the current tag stands ("" when unbound).
    std::string_view uri(std::string_view prefix) const;
    // Every namespace declaration in force at the current tag, the innermost for each prefix,
    // as (prefix, URI); "" is the default namespace.
    std::vector<std::pair<std::string, std::string>> scope() const;
    // From within elementStart: keep this element's bytes, start tag to end tag; Hostile when it
    // grows beyond Limits::maxKeptElement (the engine keeps only sections' properties).
    void keep();
    // From within elementEnd of the kept element: its bytes, as they were in the part.
    std::string takeKept();
    // From within elementStart: that start tag as written, to read its attributes; "" when it was
    // too long to hold (beyond Limits::maxKeptElement).
    std::string_view startTag(const Tag& tag) const;

private:
    enum class State {
        Text,
        Open, // after '<'
        Bang, // after "<!"
        Comment,
        Cdata,
        Pi,
        Name, // start tag's name
        Attrs, // between attributes
        AttrName,
        Eq, // before '='
        BeforeValue,
        Value,
        SelfClose, // after '/' in a start tag
        EndName,
        EndRest, // after an end tag's name
    };
    struct Level {
        std::size_t nameAt; // in m_names
        std::size_t nameSize;
        std::size_t declsBefore;
    };

    void step(char c, std::size_t i, std::string_view bytes);
    void openTag(std::size_t i);
    void closeStartTag(std::size_t i, std::string_view bytes);
    void closeEndTag(std::size_t i, std::string_view bytes);
    void endAttribute();
    void retain(std::string_view bytes, std::size_t from, std::size_t to);
    void grow(std::string& into, char c, const char* what);
    [[noreturn]] void damaged(const std::string& what) const;
    [[noreturn]] void hostile(const std::string& what) const;
    [[noreturn]] void keptTooLarge() const;

    Handler& m_handler;
    std::string m_path;
    std::string m_part;
    State m_state = State::Text;
    std::uint64_t m_offset = 0; // of the piece being fed
    std::uint64_t m_tagStart = 0;
    std::uint64_t m_slash = 0;
    std::string m_name;
    std::string m_attrName;
    std::string m_value;
    bool m_valueWanted = false;
    char m_quote = 0;
    std::string m_bang; // what follows "<!" until it is known
    int m_match = 0; // characters of a terminator ("-->", "]]>", "?>") seen
    std::vector<std::pair<std::string, std::string>> m_tagDecls;
    std::vector<std::pair<std::string, std::string>> m_decls;
    std::vector<Level> m_levels;
    std::string m_names;
    bool m_rootSeen = false;
    // The bytes of the tag being read (dropped when too long to keep) or of the kept element.
    std::string m_retained;
    std::size_t m_retainFrom = 0; // in the piece being fed; npos when not retaining
    bool m_retaining = false;
    bool m_keeping = false;
    bool m_tagTooLong = false;
};

} // namespace engine
