#include "WordMlDocument.h"

#include "Guarded.h"
#include "Limits.h"
#include "PageNumberBlocks.h"
#include "PageNumberFields.h"
#include "PictureData.h"
#include "SpliceStream.h"
#include "StoryContent.h"
#include "StoryText.h"
#include "WholeFile.h"
#include "XmlLoader.h"
#include "XmlNames.h"

#include <algorithm>
#include <map>
#include <new>
#include <tuple>

namespace wordml {

namespace {

using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;
using Kind = EngineError::Kind;

constexpr const char* kPart = "w:wordDocument";

const char* typeName(StorySlot slot)
{
    switch (slot) {
    case StorySlot::First:
        return "first";
    case StorySlot::Even:
        return "even";
    case StorySlot::Default:
        break;
    }
    return "odd";
}

std::string qualify(const std::string& prefix, const char* local)
{
    return engine::XmlNames::qualify(prefix, local);
}

} // namespace

template <typename F> auto WordMlDocument::guarded(F&& f) const -> decltype(f())
{
    return engine::guardedFor(m_path, std::forward<F>(f));
}

pugi::xml_node WordMlDocument::Parsed::root() const
{
    return doc->document_element().last_child();
}

WordMlDocument::WordMlDocument(std::string path)
    : m_path(std::move(path))
{
}

WordMlDocument::~WordMlDocument() = default;

std::unique_ptr<WordMlDocument> WordMlDocument::open(const std::string& path)
{
    std::unique_ptr<WordMlDocument> document(new WordMlDocument(path));
    document->guarded([&] {
        WordMlDocument& d = *document;
        d.m_bytes = engine::WholeFile::read(path);
        if (d.m_bytes.empty())
            throw EngineError::make(Kind::NotWord, path, "the file is empty");
        if (d.m_bytes.size() > engine::Limits::maxXmlPart)
            throw EngineError::make(Kind::Hostile, path,
                "its XML is larger than " + std::to_string(engine::Limits::maxXmlPart >> 20) + " MB");
        d.m_encoding = engine::PartEncoding::of(d.m_bytes);
        if (!d.m_encoding.isUtf8()) {
            auto text = d.m_encoding.toUtf8(d.m_bytes);
            if (!text)
                throw EngineError::make(Kind::Damaged, path, "it is not valid text in the encoding it starts with");
            d.m_utf8 = std::move(*text);
        }
        d.m_layout = Layout::read(d.m_encoding.isUtf8() ? d.m_bytes : d.m_utf8, path);
        for (const Band& band : d.m_layout.bands)
            d.m_stories.push_back({ band, false, std::nullopt });
        for (const SectionLayout& section : d.m_layout.sections)
            d.m_titlePage.push_back(section.titlePage);
        d.index();
    });
    return document;
}

void WordMlDocument::checkSection(int section) const
{
    engine::requireSection(m_path, section, sectionCount());
}

int WordMlDocument::sectionCount() const
{
    return static_cast<int>(m_layout.sections.size());
}

bool WordMlDocument::differentFirstPage(int section) const
{
    checkSection(section);
    return m_titlePage[static_cast<std::size_t>(section)];
}

bool WordMlDocument::evenAndOddHeaders() const
{
    return m_layout.evenAndOddHeaders;
}

std::vector<StoryRef> WordMlDocument::shownStories(StoryKind kind) const
{
    std::vector<StoryRef> out;
    for (int s = 0; s < sectionCount(); ++s) {
        if (m_titlePage[static_cast<std::size_t>(s)])
            out.push_back({ s, kind, StorySlot::First });
        if (m_layout.evenAndOddHeaders)
            out.push_back({ s, kind, StorySlot::Even });
        out.push_back({ s, kind, StorySlot::Default });
    }
    return out;
}

std::size_t WordMlDocument::column(StoryKind kind, StorySlot slot)
{
    return (kind == StoryKind::Header ? 0 : 3) + static_cast<std::size_t>(slot);
}

void WordMlDocument::index()
{
    m_own.assign(m_layout.sections.size(), Slots {});
    m_own.shrink_to_fit();
    for (auto& slots : m_own)
        slots.fill(-1);
    // The last element of a slot is the one shown, as Word reads a duplicate.
    for (std::size_t i = 0; i < m_stories.size(); ++i) {
        const Band& band = m_stories[i].band;
        m_own[static_cast<std::size_t>(band.section)][column(band.kind, band.slot)] = static_cast<int>(i);
    }
    m_resolved = m_own;
    for (std::size_t s = 1; s < m_resolved.size(); ++s)
        for (std::size_t c = 0; c < m_resolved[s].size(); ++c)
            if (m_resolved[s][c] < 0)
                m_resolved[s][c] = m_resolved[s - 1][c];
}

std::optional<int> WordMlDocument::own(int section, StoryKind kind, StorySlot slot) const
{
    const int story = m_own[static_cast<std::size_t>(section)][column(kind, slot)];
    return story < 0 ? std::nullopt : std::optional<int>(story);
}

std::optional<int> WordMlDocument::resolve(int section, StoryKind kind, StorySlot slot) const
{
    const int story = m_resolved[static_cast<std::size_t>(section)][column(kind, slot)];
    return story < 0 ? std::nullopt : std::optional<int>(story);
}

int WordMlDocument::slotsShowing(int story) const
{
    int count = 0;
    for (const Slots& slots : m_resolved)
        count += static_cast<int>(std::count(slots.begin(), slots.end(), story));
    return count;
}

std::string WordMlDocument::content(int story) const
{
    const Story& s = m_stories[static_cast<std::size_t>(story)];
    if (s.content)
        return *s.content;
    const std::string& text = m_encoding.isUtf8() ? m_bytes : m_utf8;
    return text.substr(s.band.openEnd, s.band.closeStart - s.band.openEnd);
}

std::string WordMlDocument::addedElement(const Story& story) const
{
    const std::string& name = story.band.name;
    const std::string w(engine::XmlNames::prefix(name));
    return "<" + name + " " + qualify(w, "type") + "=\"" + typeName(story.band.slot) + "\">" + *story.content + "</"
        + name + ">";
}

std::string WordMlDocument::element(int story) const
{
    const Story& s = m_stories[static_cast<std::size_t>(story)];
    if (s.added)
        return addedElement(s);
    const std::string& text = m_encoding.isUtf8() ? m_bytes : m_utf8;
    const Band& b = s.band;
    if (b.selfClosing)
        return text.substr(b.start, b.slash - b.start) + ">" + content(story) + "</" + b.name + ">";
    return text.substr(b.start, b.openEnd - b.start) + content(story) + text.substr(b.closeStart, b.end - b.closeStart);
}

WordMlDocument::Parsed WordMlDocument::parse(int story) const
{
    // The element parsed where the namespaces its section's properties see are declared.
    Parsed parsed { std::make_unique<pugi::xml_document>() };
    pugi::xml_node scope = parsed.doc->append_child("scope");
    const auto section = static_cast<std::size_t>(m_stories[static_cast<std::size_t>(story)].band.section);
    for (const auto& [prefix, uri] : m_layout.sections[section].scope)
        scope.append_attribute((prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix).c_str())
            .set_value(uri.c_str());
    engine::XmlLoader::appendElement(scope, element(story), m_path, kPart);
    return parsed;
}

std::string WordMlDocument::prefixOf(int section) const
{
    const SectionLayout& s = m_layout.sections[static_cast<std::size_t>(section)];
    return std::string(engine::XmlNames::prefix(s.hasProperties ? s.name : m_layout.bodyName));
}

std::string WordMlDocument::emptyContent(int section) const
{
    return "<" + qualify(prefixOf(section), "p") + "/>";
}

std::string WordMlDocument::storyText(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const auto story = resolve(ref.section, ref.kind, ref.slot);
        return story ? engine::StoryText::of(parse(*story).root()) : std::string();
    });
}

std::vector<std::string> WordMlDocument::storyFeatures(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const auto story = resolve(ref.section, ref.kind, ref.slot);
        return story ? engine::StoryContent::features(parse(*story).root()) : std::vector<std::string>();
    });
}

bool WordMlDocument::storyPrintsPageNumber(const StoryRef& ref) const
{
    return guarded([&] {
        checkSection(ref.section);
        const auto story = resolve(ref.section, ref.kind, ref.slot);
        return story && !engine::PageNumberFields::paragraphs(parse(*story).root()).empty();
    });
}

void WordMlDocument::clearStory(const StoryRef& ref, bool keepPageNumbers)
{
    guarded([&] {
        checkSection(ref.section);
        const auto story = resolve(ref.section, ref.kind, ref.slot);
        if (!story)
            return;
        const Parsed parsed = parse(*story);
        const pugi::xml_node root = parsed.root();
        // A self-closing or already emptied element shows nothing: it stays as it is.
        if (!root.first_child() || engine::StoryContent::empty(root))
            return;
        collectPictures(root);
        pugi::xml_document scratch;
        std::string kept;
        if (keepPageNumbers)
            for (const pugi::xml_node block : engine::PageNumberBlocks::of(root, scratch))
                kept += engine::XmlLoader::print(block);
        m_stories[static_cast<std::size_t>(*story)].content
            = kept.empty() ? engine::StoryContent::emptyParagraph(root) : kept;
        m_changed = true;
    });
}

void WordMlDocument::collectPictures(pugi::xml_node root)
{
    struct Walker : pugi::xml_tree_walker {
        std::vector<PictureData::Removed>* removed;
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() == pugi::node_element && engine::XmlNames::is(node, engine::Ns::W, "binData"))
                removed->push_back(
                    { engine::XmlNames::attr(node, engine::Ns::W, "name").value(), engine::XmlLoader::print(node) });
            return true;
        }
    } walker;
    walker.removed = &m_removedPictures;
    root.traverse(walker);
}

void WordMlDocument::add(int section, StoryKind kind, StorySlot slot, std::string content)
{
    Story story;
    story.added = true;
    story.band.section = section;
    story.band.kind = kind;
    story.band.slot = slot;
    story.band.name = qualify(prefixOf(section), kind == StoryKind::Header ? "hdr" : "ftr");
    story.content = std::move(content);
    m_stories.push_back(std::move(story));
    index();
}

void WordMlDocument::setDifferentFirstPage(int section)
{
    guarded([&] {
        checkSection(section);
        const bool was = m_titlePage[static_cast<std::size_t>(section)];
        const bool hasNext = section + 1 < sectionCount();
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            const auto shown = resolve(section, kind, was ? StorySlot::First : StorySlot::Default);
            // Private: no slot but this one, of either kind in any section, shows that element.
            if (was && shown && slotsShowing(*shown) == 1)
                continue;
            // The next section showed whatever this one's first slot led to; it keeps that.
            if (hasNext && !own(section + 1, kind, StorySlot::First)) {
                const auto inherited = resolve(section, kind, StorySlot::First);
                add(section + 1, kind, StorySlot::First, inherited ? content(*inherited) : emptyContent(section + 1));
            }
            const std::string copy = shown ? content(*shown) : emptyContent(section);
            if (const auto first = own(section, kind, StorySlot::First)) {
                if (first != shown)
                    m_stories[static_cast<std::size_t>(*first)].content = copy;
            } else {
                add(section, kind, StorySlot::First, copy);
            }
        }
        m_titlePage[static_cast<std::size_t>(section)] = true;
        m_changed = true;
    });
}

engine::Protection WordMlDocument::protection() const
{
    return m_layout.protection;
}

bool WordMlDocument::protectionNeedsPassword() const
{
    return m_layout.protection != engine::Protection::None && m_layout.password;
}

void WordMlDocument::unprotect()
{
    guarded([&] {
        if (protectionNeedsPassword())
            throw EngineError::make(Kind::PasswordProtected, m_path, "");
    });
}

std::string WordMlDocument::text() const
{
    const std::string& original = m_encoding.isUtf8() ? m_bytes : m_utf8;
    std::vector<engine::SpliceStream::Splice> splices;
    for (std::size_t i = 0; i < m_stories.size(); ++i) {
        const Story& story = m_stories[i];
        if (story.added || !story.content)
            continue;
        const Band& b = story.band;
        if (b.selfClosing)
            splices.push_back({ b.slash, b.end, ">" + *story.content + "</" + b.name + ">" });
        else
            splices.push_back({ b.openEnd, b.closeStart, *story.content });
    }
    std::map<int, std::pair<std::string, std::string>> added; // per section: headers, footers
    for (const Story& story : m_stories)
        if (story.added) {
            auto& [headers, footers] = added[story.band.section];
            (story.band.kind == StoryKind::Header ? headers : footers) += addedElement(story);
        }
    for (int s = 0; s < sectionCount(); ++s) {
        const SectionLayout& section = m_layout.sections[static_cast<std::size_t>(s)];
        std::string headers, footers, titlePage;
        if (const auto it = added.find(s); it != added.end())
            std::tie(headers, footers) = it->second;
        const bool turnOn = m_titlePage[static_cast<std::size_t>(s)] && !section.titlePage;
        if (turnOn)
            titlePage = "<" + qualify(prefixOf(s), "titlePg") + "/>";
        if (headers.empty() && footers.empty() && titlePage.empty())
            continue;
        if (!section.hasProperties) {
            const std::string name = qualify(prefixOf(s), "sectPr");
            std::string properties = "<" + name + ">" + headers + footers + titlePage + "</" + name + ">";
            if (m_layout.bodySelfClosing)
                splices.push_back(
                    { m_layout.bodyCloseStart, m_layout.bodyEnd, ">" + properties + "</" + m_layout.bodyName + ">" });
            else
                splices.push_back({ m_layout.bodyCloseStart, m_layout.bodyCloseStart, std::move(properties) });
            continue;
        }
        if (section.selfClosing) {
            splices.push_back(
                { section.closeStart, section.end, ">" + headers + footers + titlePage + "</" + section.name + ">" });
            continue;
        }
        if (section.headersEnd == section.footersEnd)
            headers += footers, footers.clear();
        if (!headers.empty())
            splices.push_back({ section.headersEnd, section.headersEnd, headers });
        if (!footers.empty())
            splices.push_back({ section.footersEnd, section.footersEnd, footers });
        if (turnOn && section.titlePageSpan)
            splices.push_back({ section.titlePageSpan->first, section.titlePageSpan->second, titlePage });
        else if (turnOn)
            splices.push_back({ section.titlePageAt, section.titlePageAt, titlePage });
    }
    std::stable_sort(splices.begin(), splices.end(),
        [](const engine::SpliceStream::Splice& a, const engine::SpliceStream::Splice& b) { return a.from < b.from; });
    std::string out;
    out.reserve(original.size());
    engine::SpliceStream stream(splices, [&](const char* data, std::size_t size) { out.append(data, size); });
    stream.feed(original.data(), original.size());
    stream.finish();
    return PictureData::keepUsed(std::move(out), m_removedPictures);
}

void WordMlDocument::saveAs(const std::string& path, const engine::SinkDecorator& decorate, bool syncBeforeReplace)
{
    guarded([&] {
        const std::string bytes = !m_changed ? m_bytes : m_encoding.fromUtf8(text());
        engine::WholeFile::write(
            path, decorate, syncBeforeReplace, [&](engine::ByteSink& sink) { sink.write(bytes.data(), bytes.size()); });
    });
}

} // namespace wordml
