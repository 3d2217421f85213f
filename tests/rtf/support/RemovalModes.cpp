/*
 * Applies one removal mode to an opened RTF document through RtfDocument's calls, and lists the
 * six modes the rendering test runs.
 */
#include "RemovalModes.h"

void RemovalMode::applyTo(rtf::RtfDocument& document) const
{
    // Only flagged kinds are handled. In first-page mode section 0 gets a different first page and
    // only its First story is cleared; otherwise every story shownStories reports is cleared.
    for (const engine::StoryKind kind : { engine::StoryKind::Header, engine::StoryKind::Footer }) {
        if (!(kind == engine::StoryKind::Header ? headers : footers))
            continue;
        if (firstPageOnly) {
            document.setDifferentFirstPage(0);
            document.clearStory({ 0, kind, engine::StorySlot::First });
            continue;
        }
        for (const engine::StoryRef& ref : document.shownStories(kind))
            document.clearStory(ref);
    }
}

const std::vector<RemovalMode>& RemovalMode::all()
{
    // Built once on first call, with fields in order name, headers, footers, firstPageOnly.
    static const std::vector<RemovalMode> modes {
        { "HeadersAllPages", true, false, false },
        { "FootersAllPages", false, true, false },
        { "BothAllPages", true, true, false },
        { "HeadersFirstPage", true, false, true },
        { "FootersFirstPage", false, true, true },
        { "BothFirstPage", true, true, true },
    };
    return modes;
}
