/*
 * Keeps a zip archive's entries as they are and records edits per part in m_states, keyed by
 * lowercased name. An edited part holds its bytes, or a stored entry to copy, or a shared list of
 * splices over a stored entry; a stored entry that is removed is flagged in m_removed instead.
 * exists, stream and read look at this state before the archive. Relationships and content types
 * are parsed on demand and held until flush writes the dirty ones back as parts. save flushes,
 * then write emits surviving stored entries in their original order and then the added parts.
 */
#include "Package.h"

#include "AtomicFile.h"
#include "BoundedSink.h"
#include "DeflateStream.h"
#include "Deflater.h"
#include "EngineError.h"
#include "FileSink.h"
#include "Limits.h"
#include "PartName.h"
#include "ZipWriter.h"

namespace engine {

namespace {

constexpr const char* typesPart = "[Content_Types].xml";
constexpr const char* relsType = "application/vnd.openxmlformats-package.relationships+xml";

} // namespace

// m_removed and m_storedTargets have one slot per stored entry, indexed by entry index.
Package::Package(const std::string& path, const Budgets& budgets, const ZipReader::FirstLook& first)
    : m_zip(path, budgets, first)
    , m_removed(m_zip.entries().size())
    , m_storedTargets(m_zip.entries().size())
{
    // A package without a content types part has no m_types, and every later use checks for it.
    if (const ZipEntry* types = m_zip.find(typesPart))
        m_types = std::make_unique<ContentTypes>(readOriginal(*types), path);
}

Package::~Package() = default;

bool Package::exists(std::string_view part) const
{
    const auto it = m_states.find(PartName::lower(part));
    // A Removed state hides a part; any other state means it exists whatever the archive holds.
    if (it != m_states.end())
        return it->second.what != State::What::Removed;
    return stored(part) != nullptr;
}

const ZipEntry* Package::stored(std::string_view part) const
{
    const ZipEntry* entry = m_zip.find(part);
    return entry && !removed(*entry) ? entry : nullptr;
}

bool Package::touched(std::string_view part) const
{
    if (m_states.count(PartName::lower(part)))
        return true;
    const ZipEntry* entry = m_zip.find(part);
    return entry && removed(*entry);
}

std::string Package::readOriginal(const ZipEntry& entry) const
{
    return m_zip.inflate(entry, Limits::maxXmlPart);
}

void Package::streamSpliced(const State& state, const SpliceStream::Chunk& out) const
{
    SpliceStream spliced(*state.splices, out);
    m_zip.stream(
        *state.spliceOf, Limits::maxXmlPart, [&](const char* data, std::size_t size) { spliced.feed(data, size); });
    spliced.finish();
}

void Package::stream(std::string_view part, const SpliceStream::Chunk& out) const
{
    // A splice list wins over copyOf, which wins over bytes, matching the order in which write
    // picks a source.
    const auto it = m_states.find(PartName::lower(part));
    if (it != m_states.end() && it->second.what != State::What::Removed) {
        const State& state = it->second;
        if (state.splices)
            streamSpliced(state, out);
        else if (state.copyOf)
            m_zip.stream(*state.copyOf, Limits::maxXmlPart, out);
        else
            out(state.bytes.data(), state.bytes.size());
        return;
    }
    // A part with a Removed state gets no stored entry here and is reported missing even if the
    // archive still has it.
    const ZipEntry* entry = it == m_states.end() ? stored(part) : nullptr;
    if (!entry)
        throw EngineError::make(EngineError::Kind::Damaged, path(), "the part " + std::string(part) + " is missing");
    m_zip.stream(*entry, Limits::maxXmlPart, out);
}

std::string Package::read(std::string_view part) const
{
    const auto it = m_states.find(PartName::lower(part));
    // Spliced parts are built by streaming; copies are inflated from their source entry; other
    // edits return their bytes.
    if (it != m_states.end() && it->second.what != State::What::Removed && it->second.splices) {
        std::string bytes;
        streamSpliced(it->second, [&](const char* data, std::size_t size) { bytes.append(data, size); });
        return bytes;
    }
    if (it != m_states.end() && it->second.what != State::What::Removed)
        return it->second.copyOf ? readOriginal(*it->second.copyOf) : it->second.bytes;
    const ZipEntry* entry = it == m_states.end() ? stored(part) : nullptr;
    if (!entry)
        throw EngineError::make(EngineError::Kind::Damaged, path(), "the part " + std::string(part) + " is missing");
    return readOriginal(*entry);
}

void Package::replace(std::string_view part, std::string bytes)
{
    const std::string key = PartName::lower(part);
    auto it = m_states.find(key);
    if (it == m_states.end()) {
        const ZipEntry* entry = m_zip.find(part);
        State state;
        // Taking the name from the stored entry keeps its original case in the written archive.
        state.name = entry ? std::string(entry->name) : std::string(part);
        state.what = entry ? State::What::Replaced : State::What::Added;
        it = m_states.emplace(key, std::move(state)).first;
        if (!entry)
            m_added.push_back(key);
        else if (removed(*entry)) {
            m_removed[entry->index] = false;
            --m_removedCount;
        }
    }
    if (it->second.what == State::What::Removed)
        it->second.what = State::What::Replaced;
    // New bytes win over any earlier copy or splice source.
    it->second.bytes = std::move(bytes);
    it->second.copyOf = nullptr;
    it->second.spliceOf = nullptr;
    it->second.splices.reset();
}

void Package::splice(std::string_view part, std::vector<SpliceStream::Splice> splices)
{
    const ZipEntry* entry = m_zip.find(part);
    if (!entry)
        throw EngineError::make(EngineError::Kind::Damaged, path(), "the part " + std::string(part) + " is missing");
    // replace creates or resets the state; the splices set afterwards refer to offsets in the
    // stored entry, not in any earlier edit.
    replace(part, std::string());
    State& state = m_states.at(PartName::lower(part));
    state.spliceOf = entry;
    // The list is shared, so copies of this part made later keep the same splices.
    state.splices = std::make_shared<const std::vector<SpliceStream::Splice>>(std::move(splices));
}

void Package::add(const std::string& part, std::string bytes, const std::string& contentType)
{
    replace(part, std::move(bytes));
    // Without a content types part, or with an empty type, no override is recorded.
    if (m_types && !contentType.empty())
        m_types->setOverride(part, contentType);
}

void Package::copy(std::string_view source, const std::string& part)
{
    // Copies the source's current state into a new Added state under the target name. metadataOf
    // records the stored entry whose date and attributes the copy takes.
    const auto copyOne = [&](std::string_view from, const std::string& to) {
        const std::string key = PartName::lower(from);
        const auto it = m_states.find(key);
        State state;
        state.what = State::What::Added;
        state.name = to;
        if (it != m_states.end()) {
            state.bytes = it->second.bytes;
            state.copyOf = it->second.copyOf;
            state.spliceOf = it->second.spliceOf;
            state.splices = it->second.splices;
            state.metadataOf = it->second.metadataOf ? it->second.metadataOf : m_zip.find(from);
        } else if (const ZipEntry* entry = m_zip.find(from); entry && removed(*entry)) {
            // Only a stored part with no state reaches this branch; once removed, it is copied as
            // an empty part.
            state.metadataOf = entry; // a removed part is copied as the empty part it became
        } else {
            state.copyOf = entry;
            state.metadataOf = state.copyOf;
        }
        const std::string toKey = PartName::lower(to);
        m_states[toKey] = std::move(state);
        // The target is recorded as added; write then emits it after all stored entries.
        m_added.push_back(toKey);
    };
    // Flushing first puts pending relationships and content type edits into states, so the copy
    // sees them.
    flush();
    copyOne(source, part);
    if (m_types)
        m_types->setOverride(part, m_types->typeOf(source));
    // A part's relationships are copied with it, under the relationships name of the new part.
    const std::string sourceRels = PartName::relsOf(source);
    if (exists(sourceRels))
        copyOne(sourceRels, PartName::relsOf(part));
}

std::string Package::freeName(const std::string& folder, const std::string& stem) const
{
    // Counts up from 1 until the name is free. For example, folder "word/" and stem "header" give
    // "word/header1.xml", then "word/header2.xml". A removed stored entry still occupies its name.
    for (int n = 1;; ++n) {
        const std::string name = folder + stem + std::to_string(n) + ".xml";
        if (!m_zip.find(name) && !m_states.count(PartName::lower(name)))
            return name;
    }
}

Relationships& Package::rels(std::string_view source)
{
    const std::string part = PartName::relsOf(source);
    const std::string key = PartName::lower(part);
    // Each relationships part is parsed once and kept; the reference stays valid until release or
    // prune drops it.
    auto it = m_rels.find(key);
    if (it == m_rels.end()) {
        auto loaded = exists(part) ? std::make_unique<Relationships>(read(part), path(), part)
                                   : std::make_unique<Relationships>();
        it = m_rels.emplace(key, std::move(loaded)).first;
    }
    return *it->second;
}

namespace {

// The parts `rels` of `source` lead to inside the package, as named (not yet checked to exist).
std::vector<std::string> targetsOf(const std::string& source, const std::vector<Relationship>& rels)
{
    std::vector<std::string> out;
    for (const Relationship& rel : rels)
        if (!rel.external)
            if (auto target = PartName::resolve(source, rel.target))
                out.push_back(std::move(*target));
    return out;
}

} // namespace

bool Package::storedTargets(const std::string& source, Targets& out) const
{
    const ZipEntry* rels = m_zip.find(PartName::relsOf(source));
    if (!rels)
        return false;
    // Results are cached per stored relationships entry as a range into m_targets.
    Targets& known = m_storedTargets[rels->index];
    if (known.begin == Targets::unread) {
        // Marked unreadable before parsing, so a parse that throws leaves the entry unreadable,
        // and it is never parsed again.
        known.begin = Targets::unreadable;
        try {
            const auto names
                = targetsOf(source, Relationships(readOriginal(*rels), path(), std::string(rels->name)).all());
            known.begin = static_cast<std::uint32_t>(m_targets.size());
            known.count = static_cast<std::uint32_t>(names.size());
            for (const std::string& name : names) {
                if (const ZipEntry* entry = m_zip.find(name)) {
                    m_targets.push_back(entry->index);
                } else {
                    // A target not in the archive gets an index past the last entry into
                    // m_dangling. For example, with 10 entries and 2 dangling names already, the
                    // next gets index 12, which is m_dangling[2].
                    m_targets.push_back(static_cast<std::uint32_t>(m_zip.entries().size() + m_dangling.size()));
                    m_dangling.push_back(name);
                }
            }
        } catch (const EngineError&) {
            // an unreadable relationships part leads nowhere, before and after alike
        }
    }
    out = known;
    return known.begin != Targets::unreadable;
}

Package::Reach Package::reachable(bool original) const
{
    const auto& entries = m_zip.entries();
    Reach seen;
    seen.stored.resize(entries.size());
    // The search starts from the empty source name, whose relationships are those of the package
    // itself.
    std::vector<std::string> queue { "" };
    const auto visit = [&](std::string_view target) {
        const ZipEntry* entry = m_zip.find(target);
        // The original reach follows only stored entries, removed or not; the current reach
        // follows only parts that exist now.
        if (original ? !entry : !exists(target))
            return;
        if (entry) {
            if (seen.stored[entry->index])
                return;
            seen.stored[entry->index] = true;
        } else if (!seen.added.insert(PartName::lower(target)).second) {
            return;
        }
        queue.emplace_back(target);
    };
    while (!queue.empty()) {
        const std::string source = std::move(queue.back());
        queue.pop_back();
        const std::string relsPart = PartName::relsOf(source);
        const auto cached = m_rels.find(PartName::lower(relsPart));
        // Relationships that were never cached or edited use the stored targets cache, just as the
        // original reach does.
        if (original || (cached == m_rels.end() && !touched(relsPart))) {
            Targets targets;
            if (!storedTargets(source, targets))
                continue;
            for (std::uint32_t i = targets.begin; i < targets.begin + targets.count; ++i) {
                const std::uint32_t target = m_targets[i];
                visit(target < entries.size() ? entries[target].name : m_dangling[target - entries.size()]);
            }
            continue;
        }
        std::vector<std::string> edited;
        if (cached != m_rels.end()) {
            edited = targetsOf(source, cached->second->all());
        } else if (exists(relsPart)) {
            try {
                edited = targetsOf(source, Relationships(read(relsPart), path(), relsPart).all());
            } catch (const EngineError&) {
                continue;
            }
        }
        for (const std::string& target : edited)
            visit(target);
    }
    return seen;
}

void Package::remove(const std::string& part)
{
    const ZipEntry* entry = m_zip.find(part);
    const std::string key = PartName::lower(part);
    // A stored part loses its state and is flagged. Any other part keeps a Removed state, so
    // exists reports it as gone.
    if (entry) {
        m_states.erase(key);
        if (!removed(*entry)) {
            m_removed[entry->index] = true;
            ++m_removedCount;
        }
        return;
    }
    State& state = m_states[key];
    state.what = State::What::Removed;
    state.bytes.clear();
    state.copyOf = nullptr;
    state.spliceOf = nullptr;
    state.splices.reset();
}

void Package::prune()
{
    if (!m_reachKnown) {
        // The reach before any edit is worked out once and kept for every later prune.
        m_originalReach = reachable(true).stored;
        m_reachKnown = true;
    }
    const Reach now = reachable(false);
    const auto& entries = m_zip.entries();
    // Only stored parts that were reachable and no longer are get removed, together with their
    // relationships. Added parts are never pruned. A part reachable only through a pruned one is
    // itself outside the current reach, so one pass removes it too.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!m_originalReach[i] || now.stored[i])
            continue;
        const std::string part(entries[i].name);
        if (!exists(part))
            continue;
        for (const std::string& gone : { part, PartName::relsOf(part) }) {
            m_rels.erase(PartName::lower(gone));
            if (m_types)
                m_types->removeOverride(gone);
            if (exists(gone))
                remove(gone);
        }
    }
}

void Package::flushRels(const std::string& key, const Relationships& rels)
{
    // Relationships that were not edited leave their part as it is.
    if (!rels.dirty())
        return;
    const bool existed = exists(key);
    replace(key, rels.serialize());
    // A newly created relationships part with no known content type gets an override for the
    // relationships type.
    if (!existed && m_types && m_types->typeOf(key).empty())
        m_types->setOverride(key, relsType);
}

void Package::release(std::string_view source)
{
    const auto it = m_rels.find(PartName::lower(PartName::relsOf(source)));
    if (it == m_rels.end())
        return;
    // Dirty edits are written back before the cached object is dropped, so a later rels call
    // reloads them from the part.
    flushRels(it->first, *it->second);
    m_rels.erase(it);
}

void Package::flush()
{
    for (const auto& [key, rels] : m_rels)
        flushRels(key, *rels);
    // Content types are written last, so overrides added while flushing relationships are
    // included.
    if (m_types && m_types->dirty())
        replace(typesPart, m_types->serialize());
}

void Package::save(const std::string& target, const SinkDecorator& decorate, bool syncBeforeReplace)
{
    flush();
    m_zip.renewReadBudget(); // opening and editing had theirs; a failed save may be tried again
    AtomicFile::Options options;
    options.syncBeforeReplacing = syncBeforeReplace;
    AtomicFile file(target, options);
    try {
        std::unique_ptr<ByteSink> sink = std::make_unique<FileSink>(file.fd());
        if (decorate)
            sink = decorate(std::move(sink));
        const Budgets& budgets = m_zip.budgets();
        // The bounded sink is outermost and caps the bytes written at a budget derived from the
        // original archive's size.
        sink = std::make_unique<BoundedSink>(std::move(sink), budgets.writeFor(m_zip.size()), path(),
            budgets.describe(budgets.writeMultiple, m_zip.size()));
        write(*sink);
        sink->finish();
    } catch (const EngineError&) {
        // Engine errors pass through unchanged; any other std::exception is reported as a failed
        // write to the target.
        throw;
    } catch (const std::exception& e) {
        throw EngineError::make(EngineError::Kind::WriteFailed, target, e.what());
    }
    // The file is committed only once the whole archive has been written and the sink finished.
    file.commit();
}

// A spliced part is made twice: once to learn its CRC and compressed size, which the local header
// holds before the bytes, and once to write it; neither time is it held whole.
void Package::writeSpliced(ZipWriter& writer, ZipEntry entry, const State& state) const
{
    std::uint64_t packed = 0;
    // The first pass only counts deflated bytes and keeps the CRC and the uncompressed size.
    DeflateStream counter([&](const char*, std::size_t size) { packed += size; });
    streamSpliced(state, [&](const char* data, std::size_t size) { counter.write(data, size); });
    counter.finish();
    entry.crc = counter.crc();
    entry.size = counter.size();
    // Parts below storeBelow are stored, method 0, so the compressed size equals the size; larger
    // ones use deflate, method 8.
    if (entry.size < Limits::storeBelow) {
        entry.method = 0;
        entry.compressedSize = entry.size;
        writer.add(entry, [&](const ZipWriter::Chunk& out) { streamSpliced(state, out); });
        return;
    }
    entry.method = 8;
    entry.compressedSize = packed;
    // The second pass deflates the same bytes again and must produce the packed count found by the
    // first pass.
    writer.add(entry, [&](const ZipWriter::Chunk& out) {
        DeflateStream deflater(out);
        streamSpliced(state, [&](const char* data, std::size_t size) { deflater.write(data, size); });
        deflater.finish();
    });
}

void Package::write(ByteSink& sink)
{
    ZipWriter writer(sink);
    const auto writeBytes = [&](ZipEntry entry, const std::string& bytes) {
        // Small parts are stored and others deflated, with the same threshold as spliced parts.
        Deflater::Result packed = bytes.size() < Limits::storeBelow ? Deflater::store(bytes) : Deflater::deflate(bytes);
        entry.method = packed.method;
        entry.crc = packed.crc;
        entry.size = bytes.size();
        entry.compressedSize = packed.bytes.size();
        writer.add(entry, [&](const ZipWriter::Chunk& out) { out(packed.bytes.data(), packed.bytes.size()); });
    };
    const auto writeStored = [&](const ZipEntry& entry, const ZipEntry& source) {
        // An unchanged entry is copied raw, still compressed, so its data is never inflated.
        writer.add(entry, [&](const ZipWriter::Chunk& out) { m_zip.copyRaw(source, out); });
    };
    for (const ZipEntry& entry : m_zip.entries()) {
        if (removed(entry))
            continue;
        const auto it = m_states.find(PartName::lower(entry.name));
        if (it == m_states.end())
            writeStored(entry, entry);
        else if (it->second.what == State::What::Replaced && it->second.splices)
            writeSpliced(writer, entry, it->second);
        else if (it->second.what == State::What::Replaced)
            writeBytes(entry, it->second.bytes);
    }
    // Added parts with no source entry take the first stored entry's date, or 0 in an empty
    // archive.
    const std::time_t stamp = m_zip.entries().empty() ? 0 : m_zip.entries().front().mtime;
    for (const std::string& key : m_added) {
        const State& state = m_states.at(key);
        // A part that was added and then removed is not written.
        if (state.what != State::What::Added)
            continue;
        // A copy keeps its source's date and attributes, also once its bytes were replaced, as
        // it would had the copy been saved and read back before the change.
        ZipEntry entry = state.copyOf ? *state.copyOf : state.metadataOf ? *state.metadataOf : ZipEntry {};
        entry.name = entry.rawName = state.name;
        // An unchanged copy is written raw from its source entry under the new name.
        if (state.copyOf) {
            writeStored(entry, *state.copyOf);
        } else if (state.splices) {
            if (!state.metadataOf)
                entry.mtime = stamp;
            writeSpliced(writer, entry, state);
        } else {
            if (!state.metadataOf)
                entry.mtime = stamp;
            writeBytes(entry, state.bytes);
        }
    }
    writer.finish();
}

} // namespace engine
