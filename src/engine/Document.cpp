/*
 * Opens a package and finds its main and settings parts, then answers header and footer queries
 * and edits. A slot is resolved through a StoryIndex that is built lazily and reset whenever a
 * reference changes, and the part it leads to is read through a cached StoryPart. Edits rewrite
 * references in MainDocument, add or copy story parts and their relationships, and then call
 * markChanged. Every public entry point runs under guarded, so a failure leaves as an EngineError
 * naming the path.
 */
#include "Document.h"

#include "FormatSniffer.h"
#include "Guarded.h"
#include "MainDocument.h"
#include "Namespaces.h"
#include "Package.h"
#include "PartName.h"
#include "SettingsPart.h"
#include "StoryIndex.h"
#include "StoryPart.h"

#include <new>

namespace engine {

namespace {

using Kind = EngineError::Kind;

// Compared byte for byte with each root relationship's type in markChanged.
constexpr const char* signatureOrigin
    = "http://schemas.openxmlformats.org/package/2006/relationships/digital-signature/origin";

const char* stem(StoryKind kind)
{
    return kind == StoryKind::Header ? "header" : "footer";
}

// A minimal story with one empty paragraph: a new part that is valid but shows nothing. `strict`
// chooses which namespace URI Namespaces::uri returns.
std::string emptyStory(StoryKind kind, bool strict)
{
    const std::string root = kind == StoryKind::Header ? "w:hdr" : "w:ftr";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<" + root + " xmlns:w=\""
        + std::string(Namespaces::uri(Ns::W, strict)) + "\"><w:p/></" + root + ">";
}

std::string contentType(StoryKind kind)
{
    return std::string("application/vnd.openxmlformats-officedocument.wordprocessingml.") + stem(kind) + "+xml";
}

} // namespace

// Binds guardedFor to this document's path, so every failure inside names the opened file.
template <typename F> auto Document::guarded(F&& f) const -> decltype(f())
{
    return guardedFor(m_path, std::forward<F>(f));
}

Document::Document(std::string path)
    : m_path(std::move(path))
{
}

Document::~Document() = default;

// The constructor is private, so make_unique cannot reach it. load runs under guarded, so any
// failure while opening leaves as an EngineError, and the half-built document is freed by the
// unique_ptr.
std::unique_ptr<Document> Document::open(const std::string& path, const Budgets& budgets)
{
    std::unique_ptr<Document> document(new Document(path));
    document->guarded([&] { document->load(budgets); });
    return document;
}

void Document::load(const Budgets& budgets)
{
    // What the file is, told from the bytes the archive reader has read anyway.
    m_package
        = std::make_unique<Package>(m_path, budgets, [](const ArchiveFile& file) { FormatSniffer::requireZip(file); });
    // The root's relationships are the only way to the main part; a zip without them is reported
    // as not a document.
    if (!m_package->exists("_rels/.rels"))
        throw EngineError::make(Kind::NotWord, m_path, "it is a zip archive without a Word document inside");
    std::optional<std::string> main;
    // The first internal officeDocument relationship wins and later ones are ignored; its target
    // is resolved against the root, whose name is the empty string.
    for (const Relationship& rel : m_package->rels("").all())
        if (!main && !rel.external && Namespaces::isRelType(rel.type, "officeDocument"))
            main = PartName::resolve("", rel.target);
    if (!main)
        throw EngineError::make(Kind::NotWord, m_path, "it is a zip archive without a Word document inside");
    if (!m_package->exists(*main))
        throw EngineError::make(Kind::Damaged, m_path, "its main part " + *main + " is missing");
    if (!m_package->contentTypes())
        throw EngineError::make(Kind::Damaged, m_path, "[Content_Types].xml is missing");
    m_main = std::make_unique<MainDocument>(*m_package, *main);
    // Settings are optional. When no internal settings relationship leads to an existing part,
    // m_settings stays null, and evenAndOddHeaders and protection then report false and None.
    for (const Relationship& rel : m_package->rels(*main).all()) {
        if (rel.external || !Namespaces::isRelType(rel.type, "settings"))
            continue;
        const auto part = PartName::resolve(*main, rel.target);
        if (part && m_package->exists(*part)) {
            m_settings = std::make_unique<SettingsPart>(*m_package, *part);
            break;
        }
    }
}

void Document::checkSection(int section) const
{
    requireSection(m_path, section, m_main->sectionCount());
}

int Document::sectionCount() const
{
    return m_main->sectionCount();
}

bool Document::differentFirstPage(int section) const
{
    checkSection(section);
    return m_main->titlePage(section);
}

bool Document::evenAndOddHeaders() const
{
    return m_settings && m_settings->evenAndOddHeaders();
}

// Example: with two sections, section 0 having a different first page and even/odd off, the result
// is {0,First}, {0,Default}, {1,Default}; with even/odd on, each section also gets an Even entry
// before its Default.
std::vector<StoryRef> Document::shownStories(StoryKind kind) const
{
    std::vector<StoryRef> out;
    const bool evenOdd = evenAndOddHeaders();
    for (int s = 0; s < sectionCount(); ++s) {
        if (m_main->titlePage(s))
            out.push_back({ s, kind, StorySlot::First });
        if (evenOdd)
            out.push_back({ s, kind, StorySlot::Even });
        out.push_back({ s, kind, StorySlot::Default });
    }
    return out;
}

// Built from the references as they are now; every edit that changes a reference resets m_index,
// so the next call rebuilds it.
const StoryIndex& Document::index() const
{
    if (!m_index)
        m_index = std::make_unique<StoryIndex>(*m_main, *m_package);
    return *m_index;
}

std::optional<std::string> Document::resolve(int section, StoryKind kind, StorySlot slot) const
{
    return index().resolved(section, kind, slot);
}

// One StoryPart per part name, kept for the document's life, so repeated reads and a later clear
// all use the same object.
StoryPart& Document::story(const std::string& part) const
{
    auto it = m_stories.find(part);
    if (it == m_stories.end())
        it = m_stories.emplace(part, std::make_unique<StoryPart>(*m_package, part)).first;
    return *it->second;
}

std::string Document::storyText(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const auto part = resolve(ref.section, ref.kind, ref.slot);
        return part ? story(*part).text() : std::string();
    });
}

std::vector<std::string> Document::storyFeatures(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const auto part = resolve(ref.section, ref.kind, ref.slot);
        return part ? story(*part).features() : std::vector<std::string>();
    });
}

bool Document::storyPrintsPageNumber(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const auto part = resolve(ref.section, ref.kind, ref.slot);
        return part && story(*part).printsPageNumber();
    });
}

void Document::clearStory(const StoryRef& ref, bool keepPageNumbers)
{
    guarded([&] {
        checkSection(ref.section);
        const auto part = resolve(ref.section, ref.kind, ref.slot);
        // A slot leading to no part, or to a story that is already empty, returns before any
        // change, so neither marks the document changed nor removes a signature.
        if (!part)
            return;
        if (story(*part).empty())
            return;
        // Slots of the other kind that show the same part get their own copy first; clearing the
        // part would otherwise blank them too.
        separateOtherKind(*part, ref.kind);
        const auto kept = story(*part).clear(keepPageNumbers);
        // When clear returns no set, the relationships are left untouched and the document is not
        // marked changed; otherwise the set holds the ids the remaining content still uses.
        if (!kept)
            return;
        Relationships& rels = m_package->rels(*part);
        // The ids are gathered first and removed afterwards, so rels is not modified while its
        // list is being walked.
        std::vector<std::string> unused;
        for (const Relationship& rel : rels.all())
            if (!kept->count(rel.id))
                unused.push_back(rel.id);
        for (const std::string& id : unused)
            rels.remove(id);
        m_package->release(*part);
        markChanged();
    });
}

void Document::separateOtherKind(const std::string& part, StoryKind kind)
{
    std::vector<StoryRef> others;
    for (const StoryRef& owner : index().owners(part))
        if (owner.kind != kind)
            others.push_back(owner);
    if (others.empty())
        return;
    // Every owner not of `kind` is of the single other kind, and all of them share one copy; a
    // single relationship id serves each of their slots.
    const StoryKind other = others.front().kind;
    const std::string id = newStory(other, part);
    for (const StoryRef& owner : others)
        m_main->setReference(owner.section, other, owner.slot, id);
    m_index.reset();
}

std::string Document::newStory(StoryKind kind, const std::optional<std::string>& copyOf)
{
    const std::string& main = m_main->part();
    // The new part is named from its stem in the folder of the part it copies, or else of the main
    // part. The relationship added from the main part to it gives the id that setReference stores
    // in a slot.
    const std::string name = m_package->freeName(PartName::folder(copyOf ? *copyOf : main), stem(kind));
    if (copyOf)
        m_package->copy(*copyOf, name);
    else
        m_package->add(name, emptyStory(kind, m_main->strict()), contentType(kind));
    return m_package->rels(main).add(
        Namespaces::relType(stem(kind), m_main->strict()), PartName::relativeTarget(main, name));
}

void Document::setDifferentFirstPage(int section)
{
    guarded([&] {
        checkSection(section);
        const bool was = m_main->titlePage(section);
        const bool hasNext = section + 1 < sectionCount();
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            // The part this section's first page shows now: its First slot if a different first
            // page is already on, otherwise its Default slot.
            const auto shown = resolve(section, kind, was ? StorySlot::First : StorySlot::Default);
            // Private: no slot but this one, of either kind in any section, shows that part.
            if (was && shown && index().slotsShowing(*shown) == 1)
                continue;
            // The next section showed whatever this one's first slot led to; it keeps that.
            if (hasNext && !m_main->ownReference(section + 1, kind, StorySlot::First)) {
                // The next section's First slot inherits from this one, which is about to point at
                // a new copy. So the next section is pinned to the nearest own First reference at
                // or before this section, or to a new empty story when there is none, which keeps
                // its pages as they were.
                std::optional<std::string> inherited;
                for (int s = section; s >= 0 && !inherited; --s)
                    inherited = m_main->ownReference(s, kind, StorySlot::First);
                m_main->setReference(
                    section + 1, kind, StorySlot::First, inherited ? *inherited : newStory(kind, std::nullopt));
            }
            // A copy of `shown`, or an empty story when nothing was shown, becomes this section's
            // private First reference.
            m_main->setReference(section, kind, StorySlot::First, newStory(kind, shown));
            // The reset happens inside the loop, so the second kind's resolve and slotsShowing see
            // the references just set.
            m_index.reset();
        }
        m_main->setTitlePage(section);
        markChanged();
    });
}

Protection Document::protection() const
{
    return m_settings ? m_settings->protection() : Protection::None;
}

bool Document::protectionNeedsPassword() const
{
    // m_settings cannot be null here, because protection() returns None when there are no
    // settings.
    return protection() != Protection::None && m_settings->hasPassword();
}

void Document::unprotect()
{
    guarded([&] {
        // Unprotected documents return without marking a change.
        if (protection() == Protection::None)
            return;
        if (m_settings->hasPassword())
            throw EngineError::make(Kind::PasswordProtected, m_path, "");
        m_settings->liftProtection();
        markChanged();
    });
}

// Its body runs once per document. On the first edit, every root relationship of the
// signature-origin type is removed and one warning is recorded; without such relationships, only
// the flag is set.
void Document::markChanged()
{
    if (m_changed)
        return;
    m_changed = true;
    Relationships& rels = m_package->rels("");
    std::vector<std::string> signatures;
    for (const Relationship& rel : rels.all())
        if (rel.type == signatureOrigin)
            signatures.push_back(rel.id);
    if (signatures.empty())
        return;
    for (const std::string& id : signatures)
        rels.remove(id);
    m_warnings.push_back("The digital signature of \"" + m_path + "\" was removed because the document changed.");
}

void Document::saveAs(const std::string& path, const SinkDecorator& decorate, bool syncBeforeReplace)
{
    guarded([&] {
        // Once per save: what the edits left unreachable leaves the package here.
        if (m_changed)
            m_package->prune();
        m_main->commit();
        m_package->save(path, decorate, syncBeforeReplace);
    });
}

} // namespace engine
