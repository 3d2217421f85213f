/*
 * Builds, in one constructor pass, a flat table of six slots per section that maps each header and
 * footer slot to a part name. It also records how many slots show each part and which slots own a
 * reference to it. It first maps the main part's relationship ids to existing lower-cased part
 * names. Then it walks the sections in order, so an inherited slot copies the row above.
 */
#include "StoryIndex.h"

#include "MainDocument.h"
#include "Package.h"
#include "PartName.h"

#include <unordered_map>

namespace engine {

namespace {
// Two kinds times three slots.
constexpr std::size_t columns = 6;
}

StoryIndex::StoryIndex(const MainDocument& main, Package& package)
{
    std::unordered_map<std::string, std::optional<std::string>> partById;
    for (const Relationship& rel : package.rels(main.part()).all()) {
        if (partById.count(rel.id))
            continue; // a repeated id means its first entry, as a lookup by id finds
        std::optional<std::string> part;
        // External targets, targets that climb out of the package and targets naming no existing
        // part all map to nullopt, so references to them resolve to nothing.
        if (!rel.external)
            part = PartName::resolve(main.part(), rel.target);
        partById.emplace(rel.id, part && package.exists(*part) ? std::optional(PartName::lower(*part)) : std::nullopt);
    }
    const int sections = main.sectionCount();
    m_resolved.resize(static_cast<std::size_t>(sections) * columns);
    for (int s = 0; s < sections; ++s) {
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            for (StorySlot slot : { StorySlot::First, StorySlot::Default, StorySlot::Even }) {
                const std::size_t at = static_cast<std::size_t>(s) * columns + column(kind, slot);
                if (const auto id = main.ownReference(s, kind, slot)) {
                    const auto found = partById.find(*id);
                    // An own reference with an unknown or unusable id resolves to nothing and does
                    // not fall back to inheriting.
                    m_resolved[at] = found == partById.end() ? std::nullopt : found->second;
                    if (m_resolved[at])
                        m_owners.emplace(*m_resolved[at], StoryRef { s, kind, slot });
                } else if (s > 0) {
                    // The slot takes the previous section's resolved value, which already holds
                    // that section's inheritance; in section 0 it stays nullopt. So a header
                    // referenced only in section 0 of three sections shows in all three and counts
                    // 3.
                    m_resolved[at] = m_resolved[at - columns];
                }
                if (m_resolved[at])
                    ++m_showing[*m_resolved[at]];
            }
        }
    }
}

std::size_t StoryIndex::column(StoryKind kind, StorySlot slot)
{
    // Header First is 0 and Footer Even is 1 * 3 + 2 = 5.
    return static_cast<std::size_t>(kind) * 3 + static_cast<std::size_t>(slot);
}

const std::optional<std::string>& StoryIndex::resolved(int section, StoryKind kind, StorySlot slot) const
{
    // at() throws std::out_of_range for a section beyond those the index was built for.
    return m_resolved.at(static_cast<std::size_t>(section) * columns + column(kind, slot));
}

int StoryIndex::slotsShowing(const std::string& part) const
{
    const auto it = m_showing.find(part);
    return it == m_showing.end() ? 0 : it->second;
}

std::vector<StoryRef> StoryIndex::owners(const std::string& part) const
{
    std::vector<StoryRef> out;
    const auto [from, to] = m_owners.equal_range(part);
    for (auto it = from; it != to; ++it)
        out.push_back(it->second);
    return out;
}

} // namespace engine
