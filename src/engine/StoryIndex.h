#pragma once

#include "StoryRef.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class MainDocument;
class Package;

// Where every header and footer slot of every section leads, worked out in one pass over the
// sections: the part it resolves to (its own reference, else the nearest earlier section's of the
// same kind and slot), and which own references lead to each part. A snapshot: build a new one
// after references or the main part's relationships change.
class StoryIndex {
public:
    StoryIndex(const MainDocument& main, Package& package);

    // The part (lower-cased) the slot resolves to; nullopt if none.
    const std::optional<std::string>& resolved(int section, StoryKind kind, StorySlot slot) const;
    // How many slots, of every section, kind and slot, resolve to `part`.
    int slotsShowing(const std::string& part) const;
    // The slots whose own reference leads to `part`.
    std::vector<StoryRef> owners(const std::string& part) const;

private:
    static std::size_t column(StoryKind kind, StorySlot slot);

    std::vector<std::optional<std::string>> m_resolved; // [section * 6 + column]
    std::map<std::string, int> m_showing;
    std::multimap<std::string, StoryRef> m_owners;
};

} // namespace engine
