#pragma once

#include "ByteSink.h"
#include "ContentTypes.h"
#include "Relationships.h"
#include "SpliceStream.h"
#include "ZipReader.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class ZipWriter;

// An OPC package being edited: the stored archive plus the parts we replaced, added or removed.
// Parts we did not touch are written back with their stored bytes; save() is atomic.
class Package {
public:
    // throws EngineError; `first` as ZipReader's
    explicit Package(const std::string& path, const Budgets& budgets = {}, const ZipReader::FirstLook& first = {});
    ~Package();

    const std::string& path() const { return m_zip.path(); }
    bool exists(std::string_view part) const;
    // The part's current bytes, inflated (capped for XML); EngineError if absent or hostile.
    std::string read(std::string_view part) const;

    // The part's current bytes in pieces, as read() would give them, never held whole when the
    // part is stored or spliced.
    void stream(std::string_view part, const SpliceStream::Chunk& out) const;

    void replace(std::string_view part, std::string bytes);
    // The part becomes its stored bytes with `splices` (offsets in them) applied; it is inflated,
    // spliced and deflated again in pieces when saved. Replaces earlier splices of the part.
    void splice(std::string_view part, std::vector<SpliceStream::Splice> splices);
    void add(const std::string& part, std::string bytes, const std::string& contentType);
    // A new part holding what `source` holds now, with a copy of its relationships.
    void copy(std::string_view source, const std::string& part);
    // An unused part name "<folder><stem><N>.xml".
    std::string freeName(const std::string& folder, const std::string& stem) const;

    // The relationships of `source` ("" for the package), loaded once and edited in place.
    Relationships& rels(std::string_view source);
    // Puts the edited relationships of `source` into the package and forgets their parsed form
    // (rels() reads them again): a document may have thousands. References from rels() die.
    void release(std::string_view source);
    // nullptr when the archive has no [Content_Types].xml.
    ContentTypes* contentTypes() { return m_types.get(); }
    // Removes every part that was reachable through relationships when opened and is no longer.
    // Reads each stored relationships part at most once however often it is called.
    void prune();
    bool modified() const { return !m_states.empty() || m_removedCount > 0 || (m_types && m_types->dirty()); }

    // Syncs the data before replacing a file only when `syncBeforeReplace`.
    void save(const std::string& path, const SinkDecorator& decorate, bool syncBeforeReplace = true);

private:
    struct State {
        enum class What { Replaced, Added, Removed } what = What::Replaced;
        std::string name;
        std::string bytes;
        const ZipEntry* copyOf = nullptr; // Added as a stored copy of this entry
        const ZipEntry* metadataOf = nullptr; // Added as a copy: the entry whose date and attributes it keeps
        // Replaced by this entry's bytes with these splices applied
        const ZipEntry* spliceOf = nullptr;
        std::shared_ptr<const std::vector<SpliceStream::Splice>> splices;
    };

    // What relationships reach: stored entries by index, parts added since by lower-cased name.
    struct Reach {
        std::vector<bool> stored;
        std::set<std::string> added;
    };
    // Where a stored relationships part leads: stored entries by index, other names by their place
    // in m_dangling after the entries; `unread` until first asked, `unreadable` if it cannot be parsed.
    struct Targets {
        static constexpr std::uint32_t unread = 0xFFFFFFFF;
        static constexpr std::uint32_t unreadable = 0xFFFFFFFE;
        std::uint32_t begin = unread;
        std::uint32_t count = 0;
    };

    Reach reachable(bool original) const;
    // Reads the stored relationships of `source` once and keeps where they lead (in m_targets);
    // false if it has none or they are unreadable.
    bool storedTargets(const std::string& source, Targets& out) const;
    // The stored entry named `part` unless this save removes it.
    const ZipEntry* stored(std::string_view part) const;
    bool removed(const ZipEntry& entry) const { return m_removed[entry.index]; }
    // Whether the part's stored form no longer speaks for it (edited, added or removed).
    bool touched(std::string_view part) const;
    // Leaves an existing part out of what save() writes.
    void remove(const std::string& part);
    std::string readOriginal(const ZipEntry& entry) const;
    void streamSpliced(const State& state, const SpliceStream::Chunk& out) const;
    void writeSpliced(ZipWriter& writer, ZipEntry entry, const State& state) const;
    void flush();
    void flushRels(const std::string& key, const Relationships& rels);
    void write(ByteSink& sink);

    ZipReader m_zip;
    std::unique_ptr<ContentTypes> m_types;
    std::map<std::string, State> m_states; // by lower-cased part name; none for a removed stored entry
    std::vector<bool> m_removed; // by entry index: stored entries this save leaves out
    std::size_t m_removedCount = 0;
    std::vector<std::string> m_added; // lower-cased, in the order added
    std::map<std::string, std::unique_ptr<Relationships>> m_rels;
    std::vector<bool> m_originalReach; // by entry index
    mutable std::vector<Targets> m_storedTargets; // by entry index of the relationships part
    mutable std::vector<std::uint32_t> m_targets;
    mutable std::vector<std::string> m_dangling; // targets no stored entry holds
    bool m_reachKnown = false;
};

} // namespace engine
