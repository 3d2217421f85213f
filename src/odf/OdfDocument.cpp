/*
 * Opens an OpenDocument text, either as a zip package or as one flat XML file depending on its
 * first bytes, and lets callers read and edit its headers and footers section by section. Opening
 * reads the master pages and their bands from the styles, learns from the content which master
 * page page 1 uses and which master pages start again later, and reads form protection from the
 * settings. arrange() then puts page 1's master page at section 0. Edits only set a band's edited
 * text or append an added band, and saveAs() turns them into splices over the styles part or the
 * flat file's text.
 */
#include "OdfDocument.h"

#include "ArchiveFile.h"
#include "BandContent.h"
#include "Guarded.h"
#include "Limits.h"
#include "MasterStyles.h"
#include "OdfNames.h"
#include "Package.h"
#include "PageStyleUse.h"
#include "WholeFile.h"
#include "XmlLoader.h"

#include <algorithm>
#include <functional>

namespace odf {

namespace {

using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;
using Kind = EngineError::Kind;

constexpr const char* kStyles = "styles.xml";
constexpr const char* kContent = "content.xml";
constexpr const char* kSettings = "settings.xml";
constexpr const char* kManifest = "META-INF/manifest.xml";

bool isText(std::string_view mimetype)
{
    return mimetype == "application/vnd.oasis.opendocument.text"
        || mimetype == "application/vnd.oasis.opendocument.text-template";
}

constexpr int kSettingsDepth = 8; // office:settings, item sets within item sets, the item

// Whether the settings under `root` (office:document-settings, or a flat document) protect the
// document's forms (config item ProtectForm). Only as deep as settings go: the rest is not ours.
bool formProtected(pugi::xml_node root)
{
    // Recursion is bounded by kSettingsDepth and enters only office:settings and
    // config:config-item-set elements.
    const std::function<bool(pugi::xml_node, int)> search = [&](pugi::xml_node node, int depth) {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (OdfNames::is(child, OdfNames::config, "config-item")) {
                // The first ProtectForm item at a level ends the search at that level, whatever
                // its value; only the exact text "true" counts as protected.
                if (std::string_view(OdfNames::attr(child, OdfNames::config, "name").value()) == "ProtectForm")
                    return std::string_view(child.text().get()) == "true";
            } else if (depth < kSettingsDepth
                && (OdfNames::is(child, OdfNames::office, "settings")
                    || OdfNames::is(child, OdfNames::config, "config-item-set"))
                && search(child, depth + 1)) {
                return true;
            }
        }
        return false;
    };
    return search(root, 0);
}

// Whether the manifest says an entry is encrypted (manifest:encryption-data in a file entry).
bool encrypted(pugi::xml_node manifest)
{
    // Looks only at the children of each manifest entry.
    for (pugi::xml_node entry : manifest.children())
        for (pugi::xml_node data : entry.children())
            if (OdfNames::is(data, OdfNames::manifest, "encryption-data"))
                return true;
    return false;
}

std::string readAll(const std::string& path)
{
    engine::ArchiveFile file(path);
    // The whole flat file is held in memory, so its size is capped first; the message gives the
    // limit in megabytes by shifting out 20 bits.
    if (file.size() > engine::Limits::maxXmlPart)
        throw EngineError::make(Kind::Unsupported, path,
            "it is a flat document larger than " + std::to_string(engine::Limits::maxXmlPart >> 20) + " MB");
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    file.read(0, bytes.data(), bytes.size());
    return bytes;
}

} // namespace

OdfDocument::OdfDocument(std::string path)
    : m_path(std::move(path))
{
}

OdfDocument::~OdfDocument() = default;

template <typename F> auto OdfDocument::guarded(F&& f) const -> decltype(f())
{
    return engine::guardedFor(m_path, std::forward<F>(f));
}

std::unique_ptr<OdfDocument> OdfDocument::open(const std::string& path)
{
    std::unique_ptr<OdfDocument> document(new OdfDocument(path));
    document->guarded([&] {
        engine::ArchiveFile file(path);
        if (file.size() == 0)
            throw EngineError::make(Kind::NotWord, path, "the file is empty");
        const auto head = file.at(0, std::min<std::uint64_t>(file.size(), 4), "its first bytes");
        // A file of at least four bytes that starts with "PK" is read as a zip package; anything
        // else, including a three-byte "PKx", is parsed as flat XML.
        if (head.size() == 4 && head[0] == 'P' && head[1] == 'K')
            document->openPackage();
        else
            document->openFlat();
    });
    return document;
}

void OdfDocument::openPackage()
{
    m_package = std::make_unique<engine::Package>(m_path);
    // A missing mimetype entry reads as empty and is refused like a wrong one.
    const std::string mimetype = m_package->exists("mimetype") ? m_package->read("mimetype") : std::string();
    if (!isText(mimetype))
        throw EngineError::make(Kind::NotWord, m_path, "it is not an OpenDocument text");
    if (m_package->exists(kManifest)) {
        const auto manifest = engine::XmlLoader::load(m_package->read(kManifest), m_path, kManifest);
        // Encryption is checked in the manifest before any other part is parsed.
        if (encrypted(manifest.doc->document_element()))
            throw EngineError::make(Kind::Encrypted, m_path, "an encrypted OpenDocument package");
    }
    PageStyleUse use(m_path);
    MasterStyles styles;
    if (m_package->exists(kStyles)) {
        auto loaded = engine::XmlLoader::load(m_package->read(kStyles), m_path, kStyles);
        // Styles in other encodings are refused; the bands' offsets are taken in this text and are
        // later used to splice the styles part.
        if (!loaded.encoding.isUtf8())
            throw EngineError::make(Kind::Unsupported, m_path, "its styles are not written in UTF-8");
        m_text = std::move(loaded.text);
        styles = MasterStyles::read(loaded.doc->document_element(), m_text, m_path);
        use.read(kStyles, false, [&](const auto& feed) { feed(m_text.data(), m_text.size()); });
    }
    // Without styles.xml there are no master pages, but content.xml is still required.
    if (!m_package->exists(kContent))
        throw EngineError::make(Kind::Damaged, m_path, "the part content.xml is missing");
    use.read(kContent, true, [&](const auto& feed) { m_package->stream(kContent, feed); });
    if (m_package->exists(kSettings)) {
        const auto settings = engine::XmlLoader::load(m_package->read(kSettings), m_path, kSettings);
        if (formProtected(settings.doc->document_element()))
            m_protection = engine::Protection::Forms;
    }
    m_bands = std::move(styles.bands);
    arrange(std::move(styles.pages), use.firstPage(), use.laterStarts());
}

void OdfDocument::openFlat()
{
    // A flat file holds both styles and content, so its whole text is kept in m_text and spliced
    // on save.
    auto loaded = engine::XmlLoader::load(readAll(m_path), m_path, "the document");
    const pugi::xml_node root = loaded.doc->document_element();
    if (!OdfNames::is(root, OdfNames::office, "document")
        || !isText(OdfNames::attr(root, OdfNames::office, "mimetype").value()))
        throw EngineError::make(Kind::NotWord, m_path, "it is not an OpenDocument text");
    if (!loaded.encoding.isUtf8())
        throw EngineError::make(Kind::Unsupported, m_path, "it is not written in UTF-8");
    m_text = std::move(loaded.text);
    MasterStyles styles = MasterStyles::read(root, m_text, m_path);
    PageStyleUse use(m_path);
    use.read("the document", true, [&](const auto& feed) { feed(m_text.data(), m_text.size()); });
    if (formProtected(root))
        m_protection = engine::Protection::Forms;
    m_bands = std::move(styles.bands);
    arrange(std::move(styles.pages), use.firstPage(), use.laterStarts());
}

void OdfDocument::arrange(
    std::vector<MasterPage> pages, const std::string& firstPage, const std::set<std::string>& laterStarts)
{
    const auto named = [&](const std::string& name) {
        return std::find_if(pages.begin(), pages.end(), [&](const MasterPage& p) { return p.name == name; });
    };
    // Page 1's master page may be missing: page 1 then has neither header nor footer.
    MasterPage first;
    first.name = firstPage;
    // Page 1's master page is found by name and moved out of the list, so it can be placed at
    // section 0.
    if (const auto it = named(firstPage); it != pages.end()) {
        first = std::move(*it);
        pages.erase(it);
    }
    // Page 1's master page starts again where a paragraph names it, or where the master page
    // before it in use names it as the next.
    std::set<std::string> used(laterStarts);
    used.insert(firstPage);
    // The loop repeats until no name is added, and each master page in use brings in its next
    // page. If page 1 uses A, A names B as next and B names C, the first pass adds B, the second
    // adds C, and the third adds nothing and stops.
    for (bool grew = true; grew;) {
        grew = false;
        for (const MasterPage& p : pages)
            if (used.count(p.name) && !p.next.empty() && used.insert(p.next).second)
                grew = true;
        if (!first.next.empty() && used.insert(first.next).second)
            grew = true;
    }
    // Page 1's master page starts again if the content names it later, or if another page in use
    // names it as its next.
    m_firstPageStartsAgain = laterStarts.count(firstPage) > 0
        || std::any_of(
            pages.begin(), pages.end(), [&](const MasterPage& p) { return used.count(p.name) && p.next == firstPage; });
    // Sections are positions in m_pages: section 0 is page 1's master page, and the rest follow in
    // the order of the styles.
    m_pages.push_back(std::move(first));
    for (MasterPage& p : pages)
        m_pages.push_back(std::move(p));
}

const MasterPage& OdfDocument::page(int section) const
{
    // The message counts sections from 1.
    if (section < 0 || section >= sectionCount())
        throw EngineError::make(Kind::Damaged, m_path, "there is no section " + std::to_string(section + 1));
    return m_pages[static_cast<std::size_t>(section)];
}

const std::string& OdfDocument::masterPageName(int section) const
{
    return page(section).name;
}

int OdfDocument::ownBandIndex(const StoryRef& ref) const
{
    return page(ref.section).band(ref.kind, ref.slot);
}

const Band* OdfDocument::ownBand(const StoryRef& ref) const
{
    const int index = ownBandIndex(ref);
    // An index of -1 in the page's table means the page has no band for that kind and slot.
    return index < 0 ? nullptr : &m_bands[static_cast<std::size_t>(index)];
}

const Band* OdfDocument::shownBand(const StoryRef& ref) const
{
    if (const Band* own = ownBand(ref))
        return own;
    // A first page set apart shows no band of a kind without its own first-page band.
    if (ref.slot == StorySlot::First && differentFirstPage(ref.section))
        return nullptr;
    // Even and first slots fall back to the default band. Because differentFirstPage(section)
    // checks both kinds, a first-page header alone leaves page 1 without any footer that lacks a
    // first-page band of its own.
    return ownBand(StoryRef { ref.section, ref.kind, StorySlot::Default });
}

bool OdfDocument::differentFirstPage(int section, StoryKind kind) const
{
    return ownBand(StoryRef { section, kind, StorySlot::First }) != nullptr;
}

bool OdfDocument::differentFirstPage(int section) const
{
    return differentFirstPage(section, StoryKind::Header) || differentFirstPage(section, StoryKind::Footer);
}

std::vector<StoryRef> OdfDocument::shownStories(StoryKind kind) const
{
    std::vector<StoryRef> out;
    for (int section = 0; section < sectionCount(); ++section) {
        // Per section, the order is first, even, default. First and even appear only where the
        // kind has a default band, and first appears whenever either kind has a first-page band.
        // Section 0 always lists its default slot, even with no band.
        const bool shows = ownBand(StoryRef { section, kind, StorySlot::Default }) != nullptr;
        if (shows && differentFirstPage(section))
            out.push_back(StoryRef { section, kind, StorySlot::First });
        if (shows && ownBand(StoryRef { section, kind, StorySlot::Even }))
            out.push_back(StoryRef { section, kind, StorySlot::Even });
        if (shows || section == 0)
            out.push_back(StoryRef { section, kind, StorySlot::Default });
    }
    return out;
}

std::string OdfDocument::storyText(const StoryRef& ref) const
{
    return guarded([&] {
        const Band* band = shownBand(ref);
        // Each query parses the band's current content anew inside its page's namespaces; a slot
        // that shows no band gives empty text.
        return band ? BandContent(band->current(), page(ref.section).scope, m_path).text() : std::string();
    });
}

std::vector<std::string> OdfDocument::storyFeatures(const StoryRef& ref) const
{
    return guarded([&] {
        const Band* band = shownBand(ref);
        return band ? BandContent(band->current(), page(ref.section).scope, m_path).features()
                    : std::vector<std::string>();
    });
}

bool OdfDocument::storyPrintsPageNumber(const StoryRef& ref) const
{
    return guarded([&] {
        const Band* band = shownBand(ref);
        return band && BandContent(band->current(), page(ref.section).scope, m_path).printsPageNumber();
    });
}

void OdfDocument::clearStory(const StoryRef& ref, bool keepPageNumbers)
{
    guarded([&] {
        const MasterPage& p = page(ref.section);
        // When page 1 hides this kind only because the other kind has a first-page band, an empty
        // first-page band is added, and it is then treated below like any other band.
        if (ownBandIndex(ref) < 0 && ref.slot == StorySlot::First && differentFirstPage(ref.section)
            && p.band(ref.kind, StorySlot::Default) >= 0) {
            // Page 1 shows no band of this kind where only the other kind has a first-page band
            // (as LibreOffice lays it out); an empty one of its own says so to every reader.
            addFirstPageBand(ref.section, ref.kind, false);
        }
        const int index = ownBandIndex(ref);
        if (index < 0)
            return;
        // The reference is taken after any addition, since appending to m_bands can move its
        // elements.
        Band& band = m_bands[static_cast<std::size_t>(index)];
        if (band.selfClosing && !band.added)
            return; // holds nothing already
        band.edited = BandContent(band.current(), p.scope, m_path).emptied(keepPageNumbers);
    });
}

void OdfDocument::addFirstPageBand(int section, StoryKind kind, bool copy)
{
    const MasterPage& p = page(section);
    const auto k = static_cast<std::size_t>(kind);
    // The section must have a default band of this kind. `shown` refers into m_bands, so the
    // push_back that may move its elements comes last.
    const Band& shown = m_bands[static_cast<std::size_t>(p.band(kind, StorySlot::Default))];
    Band first;
    first.kind = kind;
    first.slot = StorySlot::First;
    first.added = true;
    // The new element carries the default band's own namespace declarations. A copy takes its
    // current content; otherwise the new band starts as its emptied form, one empty paragraph.
    first.declarations = shown.declarations;
    if (copy)
        first.content = shown.current();
    else
        first.edited = BandContent(shown.current(), p.scope, m_path).emptied(false);
    // The element name reuses the prefix of the default band of that kind.
    first.name = p.prefix[k] + (kind == StoryKind::Header ? ":header-first" : ":footer-first");
    first.insertAt = p.after[k];
    // The index is the position the band takes when it is appended next.
    m_pages[static_cast<std::size_t>(section)].band(kind, StorySlot::First) = static_cast<int>(m_bands.size());
    m_bands.push_back(std::move(first));
}

void OdfDocument::setDifferentFirstPage(int section)
{
    guarded([&] {
        const MasterPage& p = page(section);
        if (section != 0)
            throw EngineError::make(
                Kind::Unsupported, m_path, "only the page style of page 1 is given a first page of its own");
        // Both kinds are checked before either changes: a refusal leaves the document as it was.
        std::vector<StoryKind> copied;
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            const std::string what = kind == StoryKind::Header ? "header" : "footer";
            const Band* shown = ownBand(StoryRef { section, kind, StorySlot::Default });
            if (!shown)
                continue;
            // This refuses as soon as either kind has a default band while page 1's master page
            // starts again later.
            if (m_firstPageStartsAgain)
                throw EngineError::make(Kind::Unsupported, m_path,
                    "the page style of page 1, \"" + p.name
                        + "\", starts again later in the document, whose first page there would change too");
            // Readers differ on a band switched off: LibreOffice shows it, the standard hides it.
            if (const Band* first = ownBand(StoryRef { section, kind, StorySlot::First }); first && !first->displayed)
                throw EngineError::make(Kind::Unsupported, m_path,
                    "the first-page " + what + " of the page style \"" + p.name + "\" is switched off");
            // The copy check only matters when no first-page band exists yet, since only then are
            // bands copied.
            const std::string why = BandContent(shown->current(), p.scope, m_path).copyRefusal();
            if (!differentFirstPage(section) && !why.empty())
                throw EngineError::make(
                    Kind::Unsupported, m_path, "the " + what + " of page 1 cannot be copied for page 1 alone: " + why);
            copied.push_back(kind);
        }
        // If page 1 is already set apart, both kinds passed the checks and nothing is added.
        if (differentFirstPage(section))
            return;
        // Only kinds with a default band are copied; if neither kind has one, nothing changes.
        for (const StoryKind kind : copied)
            addFirstPageBand(section, kind, true);
    });
}

std::vector<engine::SpliceStream::Splice> OdfDocument::splices() const
{
    std::vector<engine::SpliceStream::Splice> out;
    for (const Band& band : m_bands) {
        // An added band is inserted as a new element at its insertion point, with its namespace
        // declarations. An edited band replaces whatever lies between its tags.
        if (band.added)
            out.push_back({ band.insertAt, band.insertAt,
                "<" + band.name + band.declarations + ">" + band.current() + "</" + band.name + ">" });
        else if (band.edited)
            out.push_back({ band.openEnd, band.closeStart, *band.edited });
    }
    // Splices are sorted by start; the stable sort keeps m_bands order for edits at the same
    // offset.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    return out;
}

void OdfDocument::saveAs(const std::string& path, const engine::SinkDecorator& decorate, bool syncBeforeReplace)
{
    guarded([&] {
        // A package's styles part is spliced only when something changed, and the package is then
        // saved.
        if (m_package) {
            const auto edits = splices();
            if (!edits.empty())
                m_package->splice(kStyles, edits);
            m_package->save(path, decorate, syncBeforeReplace);
            return;
        }
        // A flat document is rewritten from m_text, with the splices applied while it streams to
        // the sink.
        engine::WholeFile::write(path, decorate, syncBeforeReplace, [&](engine::ByteSink& sink) {
            const auto edits = splices();
            engine::SpliceStream spliced(edits, [&](const char* data, std::size_t size) { sink.write(data, size); });
            spliced.feed(m_text.data(), m_text.size());
            spliced.finish();
        });
    });
}

} // namespace odf
