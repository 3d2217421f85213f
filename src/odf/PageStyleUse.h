#pragma once

#include "XmlStreamScanner.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace odf {

// Which master pages the body starts, read from the parts as a stream: paragraph and table styles
// (their parent and their style:master-page-name, which a style inherits from its parent) and the
// paragraphs, headings and tables of office:text in order, outside tables, frames, notes and
// tracked changes. The first of them names the master page of page 1 ("Standard" when it names
// none); each later one naming a master page starts that page style again.
class PageStyleUse : private engine::XmlStreamScanner::Handler {
public:
    explicit PageStyleUse(std::string path);

    // Feeds one part whole: `stream` passes its bytes in pieces to the function it is given.
    // Common styles count from every part; automatic ones only where `automaticStyles` (content.xml,
    // or a flat document): styles.xml's serve its own headers. Parts are read styles first.
    template <class Stream> void read(const std::string& part, bool automaticStyles, Stream&& stream)
    {
        engine::XmlStreamScanner scanner(*this, m_path, part);
        begin(scanner, automaticStyles);
        stream([&](const char* data, std::size_t size) { scanner.feed(std::string_view(data, size)); });
        scanner.finish();
        m_scanner = nullptr;
    }

    // The master page page 1 uses.
    std::string firstPage() const { return m_firstPage.value_or("Standard"); }
    // The master pages named by a paragraph or table after the first.
    const std::set<std::string>& laterStarts() const { return m_laterStarts; }

private:
    enum class Role : unsigned char { Root, CommonStyles, AutomaticStyles, Body, Flow, Ignored };
    struct Style {
        std::string parent;
        std::optional<std::string> masterPage;
    };

    void begin(engine::XmlStreamScanner& scanner, bool automaticStyles);
    void elementStart(const engine::XmlStreamScanner::Tag& tag) override;
    void elementEnd(const engine::XmlStreamScanner::Tag&) override { }
    void readStyle(const engine::XmlStreamScanner::Tag& tag, bool automatic);
    // A paragraph or table of the body, whose style is named in the namespace `ns`.
    void use(const std::string& family, const engine::XmlStreamScanner::Tag& tag, std::string_view ns);
    // The master page a style (or its parents) names; "" for none.
    std::string masterPageOf(const std::string& family, const std::string& name) const;

    std::string m_path;
    engine::XmlStreamScanner* m_scanner = nullptr;
    bool m_automaticStyles = false;
    std::vector<Role> m_roles;
    std::map<std::string, Style> m_common; // by family, '/', name
    std::map<std::string, Style> m_automatic;
    bool m_bodySeen = false;
    std::optional<std::string> m_firstPage;
    std::set<std::string> m_laterStarts;
};

} // namespace odf
