/*
 * Collects every master page under office:master-styles together with its header and footer bands.
 * For each band it records byte positions in the parsed text, so later edits can be spliced into
 * that text. The bands of all pages go into one shared list, and each page stores indices into it
 * by kind and slot.
 */
#include "MasterStyles.h"

#include "EngineError.h"
#include "XmlSpan.h"

namespace odf {

namespace {

using engine::StoryKind;
using engine::StorySlot;

struct BandName {
    const char* local;
    StoryKind kind;
    StorySlot slot;
};

constexpr BandName kBandNames[] = {
    { "header", StoryKind::Header, StorySlot::Default },
    { "header-left", StoryKind::Header, StorySlot::Even },
    { "header-first", StoryKind::Header, StorySlot::First },
    { "footer", StoryKind::Footer, StorySlot::Default },
    { "footer-left", StoryKind::Footer, StorySlot::Even },
    { "footer-first", StoryKind::Footer, StorySlot::First },
};

const BandName* bandName(pugi::xml_node node)
{
    // Returns the matching table entry, or null when no entry matches the child.
    for (const BandName& name : kBandNames) {
        // LibreOffice wrote first-page bands in its own namespace before the standard had them.
        if (OdfNames::is(node, OdfNames::style, name.local)
            || (name.slot == StorySlot::First && OdfNames::is(node, OdfNames::loext, name.local)))
            return &name;
    }
    return nullptr;
}

std::string ownDeclarations(pugi::xml_node node)
{
    std::string out;
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        // Only the namespace declarations written on the band element itself are copied; a plain
        // xmlns becomes a declaration with an empty prefix.
        if (name == "xmlns" || name.substr(0, 6) == "xmlns:") {
            OdfNames::Scope one { { std::string(name == "xmlns" ? std::string_view() : name.substr(6)), a.value() } };
            out += OdfNames::declarations(one);
        }
    }
    return out;
}

} // namespace

MasterStyles MasterStyles::read(pugi::xml_node root, std::string_view text, const std::string& path)
{
    MasterStyles styles;
    for (pugi::xml_node group : root.children()) {
        if (!OdfNames::is(group, OdfNames::office, "master-styles"))
            continue;
        for (pugi::xml_node node : group.children()) {
            if (!OdfNames::is(node, OdfNames::style, "master-page"))
                continue;
            MasterPage page;
            page.name = OdfNames::attr(node, OdfNames::style, "name").value();
            page.next = OdfNames::attr(node, OdfNames::style, "next-style-name").value();
            page.scope = OdfNames::scopeOf(node);
            for (pugi::xml_node child : node.children()) {
                const BandName* which = bandName(child);
                // A second band of the same kind and slot on one page is ignored, so the first one
                // stays.
                if (!which || page.band(which->kind, which->slot) >= 0)
                    continue;
                const auto span = engine::XmlSpan::of(text, child);
                if (!span)
                    throw engine::EngineError::make(engine::EngineError::Kind::Damaged, path,
                        "the header or footer of the page style \"" + page.name + "\" cannot be located");
                Band band;
                band.kind = which->kind;
                band.slot = which->slot;
                // A band is shown unless style:display is exactly "false"; a missing attribute
                // counts as shown.
                band.displayed = std::string_view(OdfNames::attr(child, OdfNames::style, "display").value()) != "false";
                band.start = span->start;
                band.openEnd = span->openEnd;
                band.closeStart = span->closeStart;
                band.selfClosing = span->selfClosing;
                band.declarations = ownDeclarations(child);
                band.content = std::string(text.substr(span->openEnd, span->closeStart - span->openEnd));
                const auto kind = static_cast<std::size_t>(which->kind);
                // This is overwritten by each band of the kind, so it ends up past the last one in
                // document order, which is where an added first-page band is inserted.
                page.after[kind] = span->end;
                // The prefix is taken from the default-slot band only, and added first-page
                // elements are named with it.
                if (which->slot == StorySlot::Default)
                    page.prefix[kind] = std::string(OdfNames::prefix(child.name()));
                // The index is the band's position in the shared list, read before the band is
                // appended.
                page.band(which->kind, which->slot) = static_cast<int>(styles.bands.size());
                styles.bands.push_back(std::move(band));
            }
            styles.pages.push_back(std::move(page));
        }
    }
    return styles;
}

} // namespace odf
