#include "Layout.h"

#include "EngineError.h"
#include "Limits.h"
#include "Namespaces.h"
#include "XmlNames.h"
#include "XmlStreamScanner.h"

#include <array>
#include <cstring>

namespace wordml {

namespace {

using engine::EngineError;
using engine::Ns;
using engine::StoryKind;
using engine::StorySlot;
using engine::XmlNames;
using Kind = EngineError::Kind;

constexpr std::string_view kWordXml = "http://schemas.microsoft.com/office/word/2003/wordml";
constexpr const char* kPart = "w:wordDocument";

// The start tag's attributes as written, values undecoded (the ones we read hold no references).
std::vector<std::pair<std::string_view, std::string_view>> attributes(std::string_view tag)
{
    std::vector<std::pair<std::string_view, std::string_view>> out;
    std::size_t i = tag.find_first_of(" \t\r\n");
    while (i != std::string_view::npos && i < tag.size()) {
        i = tag.find_first_not_of(" \t\r\n", i);
        if (i == std::string_view::npos || tag[i] == '/' || tag[i] == '>')
            break;
        const std::size_t eq = tag.find('=', i);
        if (eq == std::string_view::npos)
            break;
        std::string_view name = tag.substr(i, eq - i);
        while (!name.empty() && std::strchr(" \t\r\n", name.back()))
            name.remove_suffix(1);
        const std::size_t open = tag.find_first_of("\"'", eq);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string_view::npos)
            break;
        out.emplace_back(name, tag.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return out;
}

bool isOn(std::string_view value, bool absent)
{
    if (value.data() == nullptr)
        return absent;
    return value == "on" || value == "1" || value == "true";
}

class Scan : public engine::XmlStreamScanner::Handler {
public:
    Scan(std::string_view text, const std::string& path, Layout& layout)
        : m_text(text)
        , m_path(path)
        , m_layout(layout)
        , m_scanner(*this, path, kPart)
    {
    }

    void run()
    {
        m_scanner.feed(m_text);
        m_scanner.finish();
        if (!m_bodySeen)
            throw EngineError::make(Kind::Damaged, m_path, "its w:body is missing");
        if (!m_finalSeen) {
            SectionLayout implicit;
            implicit.scope = m_layout.bodyScope;
            m_layout.sections.push_back(std::move(implicit));
        }
    }

private:
    enum class Role : unsigned char {
        Root,
        Body,
        InBody,
        ParagraphProperties,
        DocPr,
        SectPr,
        Band,
        TitlePage,
        Ignored
    };

    bool isW(std::string_view qualified, std::string_view local) const
    {
        return XmlNames::localName(qualified) == local
            && engine::Namespaces::matches(Ns::W, m_scanner.uri(XmlNames::prefix(qualified)));
    }

    // The value of the w: attribute `local` on the current tag; a null view when it is absent.
    std::string_view attribute(const engine::XmlStreamScanner::Tag& tag, std::string_view local) const
    {
        const std::string_view text = m_text.substr(tag.start, tag.end - tag.start);
        for (const auto& [name, value] : attributes(text))
            if (isW(name, local))
                return value;
        return {};
    }

    void elementStart(const engine::XmlStreamScanner::Tag& tag) override
    {
        if (tag.depth == 0) {
            if (XmlNames::localName(tag.name) != "wordDocument"
                || m_scanner.uri(XmlNames::prefix(tag.name)) != kWordXml)
                throw EngineError::make(Kind::NotWord, m_path, "it is XML, but not a Word 2003 XML document");
            m_roles.push_back(Role::Root);
            return;
        }
        const Role parent = m_roles.back();
        Role role = Role::Ignored;
        switch (parent) {
        case Role::Root:
            if (isW(tag.name, "body") && !m_bodySeen) {
                role = Role::Body;
                m_bodySeen = true;
                m_layout.bodyName = std::string(tag.name);
                m_layout.bodyScope = m_scanner.scope();
                if (tag.selfClosing) {
                    m_layout.bodySelfClosing = true;
                    m_layout.bodyCloseStart = tag.slash;
                }
            } else if (isW(tag.name, "docPr")) {
                role = Role::DocPr;
            }
            break;
        case Role::DocPr:
            if (isW(tag.name, "evenAndOddHeaders"))
                m_layout.evenAndOddHeaders = isOn(attribute(tag, "val"), true);
            if (isW(tag.name, "documentProtection"))
                readProtection(tag);
            break;
        case Role::Body:
        case Role::InBody:
        case Role::ParagraphProperties:
            // A paragraph's properties end its section; any other (the body's, or in the
            // w:sect wrapper Word writes) is the last section's.
            if (isW(tag.name, "sectPr"))
                role = startSection(tag, parent != Role::ParagraphProperties);
            else if (isW(tag.name, "pPr"))
                role = Role::ParagraphProperties;
            else if (!isW(tag.name, "pPrChange") && !isW(tag.name, "sectPrChange"))
                role = Role::InBody;
            break;
        case Role::SectPr:
            role = sectionChild(tag);
            break;
        case Role::Band:
        case Role::TitlePage:
        case Role::Ignored:
            break;
        }
        m_roles.push_back(role);
    }

    void elementEnd(const engine::XmlStreamScanner::Tag& tag) override
    {
        const Role role = m_roles.back();
        m_roles.pop_back();
        if (role == Role::Body) {
            if (!tag.selfClosing)
                m_layout.bodyCloseStart = tag.start;
            m_layout.bodyEnd = tag.end;
        } else if (role == Role::SectPr) {
            SectionLayout& section = m_layout.sections.back();
            section.closeStart = tag.selfClosing ? tag.slash : tag.start;
            section.end = tag.end;
            if (!section.titlePageAt)
                section.titlePageAt = section.closeStart;
        } else if (role == Role::Band) {
            Band& band = m_layout.bands.back();
            band.closeStart = tag.selfClosing ? tag.end : tag.start;
            band.slash = tag.slash;
            band.end = tag.end;
            SectionLayout& section = m_layout.sections.back();
            if (band.kind == StoryKind::Header)
                section.headersEnd = tag.end;
            section.footersEnd = tag.end;
        } else if (role == Role::TitlePage) {
            m_layout.sections.back().titlePageSpan->second = tag.end;
        }
    }

    Role startSection(const engine::XmlStreamScanner::Tag& tag, bool final)
    {
        if (m_finalSeen)
            throw EngineError::make(Kind::Damaged, m_path, "section properties follow the body's last ones");
        if (m_layout.sections.size() >= engine::Limits::maxSections)
            throw EngineError::make(
                Kind::Hostile, m_path, "it has more than " + std::to_string(engine::Limits::maxSections) + " sections");
        m_finalSeen = final;
        SectionLayout section;
        section.hasProperties = true;
        section.name = std::string(tag.name);
        section.start = tag.start;
        section.openEnd = tag.selfClosing ? tag.slash : tag.end;
        section.selfClosing = tag.selfClosing;
        section.scope = m_scanner.scope();
        section.headersEnd = section.footersEnd = section.openEnd;
        m_layout.sections.push_back(std::move(section));
        return Role::SectPr;
    }

    Role sectionChild(const engine::XmlStreamScanner::Tag& tag)
    {
        SectionLayout& section = m_layout.sections.back();
        const bool header = isW(tag.name, "hdr");
        if (header || isW(tag.name, "ftr")) {
            Band band;
            band.section = static_cast<int>(m_layout.sections.size()) - 1;
            band.kind = header ? StoryKind::Header : StoryKind::Footer;
            const std::string_view type = attribute(tag, "type");
            band.slot = type == "first" ? StorySlot::First : type == "even" ? StorySlot::Even : StorySlot::Default;
            band.start = tag.start;
            band.openEnd = tag.end;
            band.selfClosing = tag.selfClosing;
            band.name = std::string(tag.name);
            section.bands.push_back(static_cast<int>(m_layout.bands.size()));
            m_layout.bands.push_back(std::move(band));
            return Role::Band;
        }
        if (isW(tag.name, "titlePg")) {
            section.titlePage = isOn(attribute(tag, "val"), true);
            section.titlePageSpan = std::make_pair(static_cast<std::size_t>(tag.start), std::size_t(0));
            return Role::TitlePage;
        }
        // What the schema puts after w:titlePg: one added goes before the first of them.
        static constexpr std::array<std::string_view, 6> after { "textFlow", "bidi", "rtlGutter", "docGrid",
            "printerSettings", "sectPrChange" };
        if (!section.titlePageAt)
            for (std::string_view local : after)
                if (isW(tag.name, local)) {
                    section.titlePageAt = tag.start;
                    break;
                }
        return Role::Ignored;
    }

    void readProtection(const engine::XmlStreamScanner::Tag& tag)
    {
        using engine::Protection;
        const std::string_view edit = attribute(tag, "edit");
        m_layout.protection = !isOn(attribute(tag, "enforcement"), false) ? Protection::None
            : edit == "trackedChanges"                                    ? Protection::TrackedChanges
            : edit == "comments"                                          ? Protection::Comments
            : edit == "forms"                                             ? Protection::Forms
            : edit == "readOnly"                                          ? Protection::ReadOnly
                                                                          : Protection::None;
        for (std::string_view name : { "unprotectPassword", "hash", "salt", "hashValue", "saltValue" }) {
            const std::string_view value = attribute(tag, name);
            if (!value.empty() && value.find_first_not_of('0') != std::string_view::npos)
                m_layout.password = true;
        }
    }

    std::string_view m_text;
    const std::string& m_path;
    Layout& m_layout;
    engine::XmlStreamScanner m_scanner;
    std::vector<Role> m_roles;
    bool m_bodySeen = false;
    bool m_finalSeen = false;
};

} // namespace

Layout Layout::read(std::string_view text, const std::string& path)
{
    Layout layout;
    Scan(text, path, layout).run();
    return layout;
}

} // namespace wordml
