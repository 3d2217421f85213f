/*
 * Classifies the control word that opens an RTF group. isDestination looks the word up in a sorted
 * table. band splits header and footer words into a story kind and slot.
 */
#include "Destinations.h"

#include <algorithm>
#include <array>

namespace rtf {

bool Destinations::isDestination(std::string_view word)
{
    // The destinations word processors write that are not marked \* (those are all destinations).
    static constexpr std::array<std::string_view, 69> sorted { "aftncn", "aftnsep", "aftnsepc", "annotation",
        "atnauthor", "atndate", "atnicn", "atnid", "atnparent", "atnref", "atntime", "atrfend", "atrfstart", "author",
        "bkmkend", "bkmkstart", "buptim", "category", "colortbl", "comment", "company", "creatim", "doccomm",
        "dptxbxtext", "falt", "field", "fldinst", "fldrslt", "fonttbl", "footer", "footerf", "footerl", "footerr",
        "footnote", "ftncn", "ftnsep", "ftnsepc", "header", "headerf", "headerl", "headerr", "info", "keywords",
        "listtext", "manager", "nonshppict", "objdata", "object", "operator", "pict", "pn", "pntext", "pntxta",
        "pntxtb", "printim", "result", "revtim", "rxe", "shp", "shpinst", "shprslt", "shptxt", "stylesheet", "subject",
        "tc", "title", "txe", "upr", "xe" };
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

std::optional<Destinations::BandName> Destinations::band(std::string_view word)
{
    engine::StoryKind kind;
    // The first six characters pick the kind and the rest the slot: "headerl" gives Header and
    // Even, "footer" gives Footer and Default, and "headings" gives nothing.
    if (word.substr(0, 6) == "header")
        kind = engine::StoryKind::Header;
    else if (word.substr(0, 6) == "footer")
        kind = engine::StoryKind::Footer;
    else
        return std::nullopt;
    const std::string_view which = word.substr(6);
    // Both the bare word and the r suffix mean the default (odd or all) pages.
    if (which.empty() || which == "r")
        return BandName { kind, engine::StorySlot::Default };
    if (which == "l")
        return BandName { kind, engine::StorySlot::Even };
    if (which == "f")
        return BandName { kind, engine::StorySlot::First };
    return std::nullopt;
}

} // namespace rtf
