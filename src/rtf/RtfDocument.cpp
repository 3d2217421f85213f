/*
 * Keeps the opened file's bytes untouched alongside its Layout, and records edits beside them: a
 * replacement content per band in m_edits and bytes to add at file offsets in m_insertions.
 * Queries resolve a section's slot to the band it shows by walking back through earlier sections.
 * They read content from an edit if there is one, else from the file. clearStory and
 * setDifferentFirstPage work out all their changes before storing any, and throw before touching
 * state; write then splices the recorded changes into the original bytes in offset order. Public
 * calls run inside guarded, which passes the work to engine::guardedFor with the document's path.
 */
#include "RtfDocument.h"

#include "BandText.h"
#include "Guarded.h"
#include "KeptParagraphs.h"
#include "WholeFile.h"

#include <algorithm>

namespace rtf {

namespace {

using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;
using Kind = EngineError::Kind;

// What an emptied group holds: one paragraph, with nothing in it.
const std::string kEmptyParagraph = "\\pard\\plain \\par";

// Added groups are always first-page ones, so their opening words are \headerf or \footerf.
const char* opening(StoryKind kind)
{
    return kind == StoryKind::Header ? "{\\headerf " : "{\\footerf ";
}

} // namespace

template <typename F> auto RtfDocument::guarded(F&& f) const -> decltype(f())
{
    return engine::guardedFor(m_path, std::forward<F>(f));
}

RtfDocument::RtfDocument(std::string path)
    : m_path(std::move(path))
{
}

RtfDocument::~RtfDocument() = default;

std::unique_ptr<RtfDocument> RtfDocument::open(const std::string& path)
{
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<RtfDocument> document(new RtfDocument(path));
    document->guarded([&] {
        document->m_bytes = engine::WholeFile::read(path);
        if (document->m_bytes.empty())
            throw EngineError::make(Kind::NotWord, path, "the file is empty");
        // One BandEdit per band read from the file, each without content until an edit sets it.
        document->m_layout = Layout::read(document->m_bytes, path);
        document->m_edits.resize(document->m_layout.bands.size());
    });
    return document;
}

void RtfDocument::checkSection(int section) const
{
    engine::requireSection(m_path, section, sectionCount());
}

int RtfDocument::sectionCount() const
{
    return static_cast<int>(m_layout.sections.size());
}

bool RtfDocument::differentFirstPage(int section) const
{
    checkSection(section);
    return m_layout.sections[static_cast<std::size_t>(section)].titlePage;
}

bool RtfDocument::evenAndOddHeaders() const
{
    return m_layout.facingPages;
}

std::vector<int> RtfDocument::bandsOf(int section, StoryKind kind, StorySlot slot) const
{
    std::vector<int> found;
    // The section index is not checked here; callers check it first. Bands come back in file
    // order.
    for (const int band : m_layout.sections[static_cast<std::size_t>(section)].bands) {
        const Band& b = m_layout.bands[static_cast<std::size_t>(band)];
        if (b.kind == kind && b.slot == slot)
            found.push_back(band);
    }
    return found;
}

std::optional<int> RtfDocument::resolve(int section, StoryKind kind, StorySlot slot) const
{
    // Example: with groups of this kind and slot only in section 0, a query for section 2 tries 2,
    // 1, then 0 and returns 0; if no section has one, it returns none.
    for (int s = section; s >= 0; --s)
        if (!bandsOf(s, kind, slot).empty())
            return s;
    return std::nullopt;
}

int RtfDocument::shownBand(int section, StoryKind kind, StorySlot slot) const
{
    const auto owner = resolve(section, kind, slot);
    if (!owner)
        return -1;
    // Of two groups for the same pages (\header and \headerr), readers show the later.
    return bandsOf(*owner, kind, slot).back();
}

std::string RtfDocument::content(int band) const
{
    // An edit wins over the file's bytes. Added bands always have one, since their range in the
    // file is empty.
    const BandEdit& edit = m_edits[static_cast<std::size_t>(band)];
    if (edit.content)
        return *edit.content;
    const Band& b = m_layout.bands[static_cast<std::size_t>(band)];
    // Example: in {\rtf1{\header A}} the word \header with its space ends at 15 and the "}" sits
    // at 16, so the content is "A".
    return m_bytes.substr(b.contentBegin, b.close - b.contentBegin);
}

std::string RtfDocument::group(int band) const
{
    // Used only to write out added bands, which have no opening of their own in the file.
    return opening(m_layout.bands[static_cast<std::size_t>(band)].kind) + content(band) + "}";
}

std::vector<StoryRef> RtfDocument::shownStories(StoryKind kind) const
{
    std::vector<StoryRef> refs;
    for (int s = 0; s < sectionCount(); ++s) {
        if (m_layout.sections[static_cast<std::size_t>(s)].titlePage)
            refs.push_back({ s, kind, StorySlot::First });
        if (m_layout.facingPages)
            refs.push_back({ s, kind, StorySlot::Even });
        refs.push_back({ s, kind, StorySlot::Default });
    }
    return refs;
}

std::string RtfDocument::storyText(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const int band = shownBand(ref.section, ref.kind, ref.slot);
        // BandText parses the content again on each call, using the document's code page for \'hh
        // and plain bytes.
        return band < 0 ? std::string() : BandText::of(content(band), m_layout.codePage).text;
    });
}

std::vector<std::string> RtfDocument::storyFeatures(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const int band = shownBand(ref.section, ref.kind, ref.slot);
        return band < 0 ? std::vector<std::string>() : BandText::of(content(band), m_layout.codePage).features;
    });
}

bool RtfDocument::storyPrintsPageNumber(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const int band = shownBand(ref.section, ref.kind, ref.slot);
        return band >= 0 && BandText::of(content(band), m_layout.codePage).pageNumber;
    });
}

void RtfDocument::clearStory(const StoryRef& ref, bool keepPageNumbers)
{
    guarded([&] {
        checkSection(ref.section);
        // Clears the owning section's groups, so every later section that resolves to them shows
        // the emptied story too.
        const auto owner = resolve(ref.section, ref.kind, ref.slot);
        if (!owner)
            return;
        // Every group of the slot is emptied, for instance both a \header and a \headerr of one
        // section.
        const std::vector<int> bands = bandsOf(*owner, ref.kind, ref.slot);
        std::vector<std::string> emptied;
        for (const int band : bands) {
            std::string kept;
            if (keepPageNumbers) {
                const std::string text = content(band);
                const KeptParagraphs paragraphs = KeptParagraphs::of(text);
                // A paragraph out of reach fails the whole call before any group is changed.
                if (!paragraphs.outOfReach.empty())
                    throw EngineError::make(
                        Kind::Unsupported, m_path, "its page numbers cannot be kept: " + paragraphs.outOfReach);
                kept = paragraphs.bytes;
            }
            // When no paragraph prints a page number, the group falls back to one empty paragraph.
            emptied.push_back(kept.empty() ? kEmptyParagraph : kept);
        }
        // Only once every group is known to be emptied as asked is any of them changed.
        for (std::size_t i = 0; i < bands.size(); ++i)
            if (content(bands[i]) != emptied[i])
                m_edits[static_cast<std::size_t>(bands[i])].content = emptied[i];
    });
}

std::optional<std::size_t> RtfDocument::insertionPoint(int section) const
{
    const SectionLayout& layout = m_layout.sections[static_cast<std::size_t>(section)];
    // A section whose last property word sits in a nested group takes no additions. Otherwise
    // additions go just after its last \sectd or \titlepg in the document's group, else at the "{"
    // of its first band group there, else nowhere.
    if (layout.propertiesNested)
        return std::nullopt;
    if (layout.propertiesEnd)
        return layout.propertiesEnd;
    return layout.firstBandOpen;
}

int RtfDocument::addBand(int section, StoryKind kind, std::size_t at, std::string text, const std::string& before)
{
    const int band = static_cast<int>(m_layout.bands.size());
    // All three offsets equal the insertion point, so the band covers no file bytes and write
    // never replaces a range for it.
    m_layout.bands.push_back({ kind, StorySlot::First, section, at, at, at });
    // Appended after the section's other bands, so shownBand, which takes the last, picks it.
    m_layout.sections[static_cast<std::size_t>(section)].bands.push_back(band);
    m_edits.push_back({ std::move(text), true });
    // `before` is written ahead of the group at the same offset.
    m_insertions.push_back({ at, before, band });
    return band;
}

void RtfDocument::setDifferentFirstPage(int section)
{
    guarded([&] {
        checkSection(section);
        const std::size_t s = static_cast<std::size_t>(section);
        // Already a title page: nothing to change.
        if (m_layout.sections[s].titlePage)
            return;
        const bool hasNext = s + 1 < m_layout.sections.size();
        // Without \sectd the next section inherits \titlepg, so its first page would change too.
        if (hasNext && !m_layout.sections[s + 1].resetsProperties)
            throw EngineError::make(Kind::Unsupported, m_path,
                "a first page of its own in section " + std::to_string(section + 1) + " would be section "
                    + std::to_string(section + 2) + "'s too, which carries its properties on (no \\sectd)");

        struct Plan {
            StoryKind kind;
            std::optional<std::string> first; // what the section's first page is to show; none: nothing
            bool inherits = false; // its title page would show an earlier section's group
            std::optional<std::optional<std::string>> next; // what the next section's title page keeps
        };
        std::vector<Plan> plans;
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            Plan plan { kind, {}, false, {} };
            // Taken as an odd page, the first page now shows the Default slot's group, resolved
            // back through earlier sections.
            const int shown = shownBand(section, kind, StorySlot::Default);
            if (shown >= 0)
                plan.first = content(shown);
            // True when an earlier section has a first-page group of this kind that \titlepg would
            // make this section show; a group of its own must then be added, empty if the first
            // page showed nothing.
            plan.inherits
                = bandsOf(section, kind, StorySlot::First).empty() && resolve(section, kind, StorySlot::First);
            // Later title pages that show this section's first page group, or the one it takes
            // from earlier, must go on showing that.
            bool laterTitlePage = false;
            // Walks later sections until one has its own first-page group of this kind. Any title
            // page among those resolves back to this section or earlier, so adding or rewriting
            // this section's group would change it.
            for (std::size_t later = s + 1;
                 later < m_layout.sections.size() && bandsOf(static_cast<int>(later), kind, StorySlot::First).empty();
                 ++later)
                laterTitlePage = laterTitlePage || m_layout.sections[later].titlePage;
            if (laterTitlePage) {
                // Read before any edit, so this is the group those title pages show now; an empty
                // inner optional means they show nothing and get an empty paragraph.
                const int before = shownBand(section, kind, StorySlot::First);
                plan.next = before < 0 ? std::optional<std::string>() : std::optional<std::string>(content(before));
            }
            plans.push_back(plan);
        }

        const auto at = insertionPoint(section);
        const bool anything = std::any_of(
            plans.begin(), plans.end(), [](const Plan& plan) { return plan.first || plan.inherits || plan.next; });
        if (!at && !anything)
            return; // its first page shows nothing of either kind, and goes on showing nothing
        if (!at)
            throw EngineError::make(Kind::Unsupported, m_path,
                "the properties of section " + std::to_string(section + 1)
                    + " stand where a first page of its own cannot be added to them");
        std::optional<std::size_t> nextAt;
        // The next section's insertion point is needed only when some plan keeps its title pages
        // as they are.
        if (std::any_of(plans.begin(), plans.end(), [](const Plan& plan) { return plan.next.has_value(); })) {
            nextAt = insertionPoint(section + 1);
            if (!nextAt)
                throw EngineError::make(Kind::Unsupported, m_path,
                    "the properties of section " + std::to_string(section + 2)
                        + " stand where a first-page header or footer cannot be added to them");
        }

        // \titlepg goes in front of the first group added at `at`, so it stands with the section's
        // properties ahead of the new groups.
        std::string before = "\\titlepg ";
        for (const Plan& plan : plans) {
            const std::vector<int> own = bandsOf(section, plan.kind, StorySlot::First);
            const std::string shows = plan.first ? *plan.first : kEmptyParagraph;
            // Existing first-page groups of the section, all of them, are rewritten in place
            // instead of a new one being added.
            if (!own.empty()) {
                for (const int band : own)
                    m_edits[static_cast<std::size_t>(band)].content = shows;
            } else if (plan.first || plan.inherits) {
                // A group is added only when the first page has something to copy, or would
                // otherwise show an earlier section's first-page group.
                addBand(section, plan.kind, *at, shows, before);
                before.clear();
            }
        }
        // No group was added, so \titlepg goes in alone.
        if (!before.empty())
            m_insertions.push_back({ *at, before, -1 });
        for (const Plan& plan : plans)
            if (plan.next)
                addBand(section + 1, plan.kind, *nextAt, plan.next->value_or(kEmptyParagraph), {});
        // Every throw above comes before the first edit, so a call that fails leaves the document
        // as it was.
        m_layout.sections[s].titlePage = true;
    });
}

engine::Protection RtfDocument::protection() const
{
    return m_layout.protection;
}

bool RtfDocument::protectionNeedsPassword() const
{
    return m_layout.protection != engine::Protection::None && m_layout.password;
}

void RtfDocument::unprotect()
{
    // Without a password, the protection stays in the file as it is and edits go ahead.
    if (protectionNeedsPassword())
        throw EngineError::make(Kind::PasswordProtected, m_path, "");
}

void RtfDocument::write(engine::ByteSink& sink) const
{
    // Copied so that write stays const; the stable sort keeps insertions at one offset in the
    // order they were added, \titlepg text before its group.
    std::vector<Insertion> insertions = m_insertions;
    std::stable_sort(
        insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) { return a.at < b.at; });
    struct Change {
        std::size_t at;
        std::size_t length;
        std::string bytes;
    };
    std::vector<Change> changes;
    // An insertion replaces nothing, so its length is 0.
    for (const Insertion& insertion : insertions)
        changes.push_back(
            { insertion.at, 0, insertion.text + (insertion.band >= 0 ? group(insertion.band) : std::string()) });
    for (std::size_t band = 0; band < m_edits.size(); ++band) {
        const Band& b = m_layout.bands[band];
        // Added bands are written through their insertion; only file bands with an edit replace
        // their content range.
        if (!m_edits[band].added && m_edits[band].content)
            changes.push_back({ b.contentBegin, b.close - b.contentBegin, *m_edits[band].content });
    }
    // Stable again: at one offset, insertions stay ahead of a replacement, since they were pushed
    // first.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
    std::size_t at = 0;
    for (const Change& change : changes) {
        // Copies the file's bytes from the end of the previous change up to this one, which needs
        // changes that do not overlap.
        sink.write(m_bytes.data() + at, change.at - at);
        sink.write(change.bytes.data(), change.bytes.size());
        at = change.at + change.length;
    }
    // The tail after the last change, including any bytes after the document's closing brace.
    sink.write(m_bytes.data() + at, m_bytes.size() - at);
}

void RtfDocument::saveAs(const std::string& path, const engine::SinkDecorator& decorate, bool syncBeforeReplace)
{
    guarded([&] {
        // write fills the sink from the recorded edits; saving leaves the document's own state
        // unchanged.
        engine::WholeFile::write(path, decorate, syncBeforeReplace, [&](engine::ByteSink& sink) { write(sink); });
    });
}

} // namespace rtf
