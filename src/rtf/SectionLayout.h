#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace rtf {

// One section as the file lays it out: from the start of the document or a \sect to the next
// \sect or the end.
struct SectionLayout {
    // \titlepg in effect: set in the section, or carried on from the previous section's.
    bool titlePage = false;
    // The section resets its properties (\sectd) instead of carrying on the previous section's.
    bool resetsProperties = false;
    // Just after its last \sectd or \titlepg standing directly in the document's group, where a
    // property added to it belongs; none when it has none there.
    std::optional<std::size_t> propertiesEnd;
    // The "{" of its first header or footer group standing directly in the document's group.
    std::optional<std::size_t> firstBandOpen;
    // Its last \sectd or \titlepg stands inside a group: a property added in the document's group
    // could be undone by it, so none is added.
    bool propertiesNested = false;
    std::vector<int> bands; // indices into the layout's bands, in file order
};

} // namespace rtf
