/*
 * Wraps one header or footer part. The tree and original text are loaded at construction, and
 * every query goes through root(), which reloads them after they were dropped. clear() splices new
 * content between the root's tags in the stored text where it can, writes the result through the
 * Package and reparses it to learn which relationship ids remain. It then drops the tree and text.
 */
#include "StoryPart.h"

#include "EngineError.h"
#include "Package.h"
#include "PageNumberBlocks.h"
#include "PageNumberFields.h"
#include "RelationshipUse.h"
#include "StoryContent.h"
#include "StoryText.h"
#include "XmlLoader.h"
#include "XmlNames.h"
#include "XmlSpan.h"

namespace engine {

StoryPart::StoryPart(Package& package, std::string part)
    : m_package(package)
    , m_part(std::move(part))
{
    take(XmlLoader::load(m_package.read(m_part), m_package.path(), m_part));
}

StoryPart::~StoryPart() = default;

// Const so that root() can reload lazily; every load, first or repeated, checks that the root is
// w:hdr or w:ftr.
void StoryPart::take(XmlLoader::Loaded loaded) const
{
    m_doc = std::move(loaded.doc);
    m_encoding = loaded.encoding;
    m_text = std::move(loaded.text);
    const pugi::xml_node root = m_doc->document_element();
    if (!XmlNames::is(root, Ns::W, "hdr") && !XmlNames::is(root, Ns::W, "ftr"))
        throw EngineError::make(
            EngineError::Kind::Damaged, m_package.path(), "the part " + m_part + " is not a header or footer");
}

pugi::xml_node StoryPart::root() const
{
    if (!m_doc)
        take(XmlLoader::load(m_package.read(m_part), m_package.path(), m_part));
    return m_doc->document_element();
}

std::string StoryPart::text() const
{
    return StoryText::of(root());
}

bool StoryPart::empty() const
{
    return StoryContent::empty(root());
}

std::vector<std::string> StoryPart::features() const
{
    return StoryContent::features(root());
}

bool StoryPart::printsPageNumber() const
{
    return !PageNumberFields::paragraphs(root()).empty();
}

std::optional<std::set<std::string>> StoryPart::clear(bool keepPageNumbers)
{
    pugi::xml_node root = this->root();
    if (StoryContent::empty(root))
        return std::nullopt;
    pugi::xml_document scratch;
    const std::vector<pugi::xml_node> kept
        = keepPageNumbers ? PageNumberBlocks::of(root, scratch) : std::vector<pugi::xml_node>();
    std::string paragraph;
    for (const pugi::xml_node block : kept)
        paragraph += XmlLoader::print(block);
    // No kept blocks, whether none were asked for or none were found, means the single style-only
    // paragraph.
    if (kept.empty())
        paragraph = StoryContent::emptyParagraph(root);

    std::string out;
    const auto span = XmlSpan::of(m_text, root);
    // A root with separate start and end tags keeps both byte for byte; only the bytes between
    // them change.
    if (span && !span->selfClosing) {
        out = m_text.substr(0, span->openEnd) + paragraph + m_text.substr(span->closeStart);
    } else if (span) {
        // A self-closing root is opened up: scanning back to the slash of its start tag turns
        // <w:hdr .../> into <w:hdr ...>, the content, and a closing tag with the root's own name.
        std::size_t slash = span->openEnd - 2;
        while (slash > span->start && m_text[slash] != '/')
            --slash;
        out = m_text.substr(0, slash) + ">" + paragraph + "</" + root.name() + ">" + m_text.substr(span->end);
    } else {
        // Without a span, the tree itself is emptied and saved whole, so the root tag is written
        // as the serializer prints it.
        while (root.first_child())
            root.remove_child(root.first_child());
        pugi::xml_document fresh;
        fresh.load_string(paragraph.c_str());
        if (kept.empty())
            root.append_copy(fresh.first_child());
        for (const pugi::xml_node block : kept)
            root.append_copy(block);
        out = *m_encoding.toUtf8(XmlLoader::save(*m_doc, m_encoding));
    }
    m_package.replace(m_part, m_encoding.fromUtf8(out));
    // Parsing the written text checks it, and yields the tree from which the remaining
    // relationship ids are read.
    take(XmlLoader::parse(std::move(out), m_encoding, m_package.path(), m_part));
    auto used = RelationshipUse::in(m_doc->document_element());
    // A document may have thousands of stories: an emptied one is parsed again only if asked.
    m_doc.reset();
    // The text is dropped along with the tree; root() reloads both from the package when next
    // needed.
    m_text = std::string();
    return used;
}

} // namespace engine
