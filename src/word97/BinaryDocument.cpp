/*
 * Opens a Word 97 document held in a compound file, checks every structure its table stream holds,
 * and edits its header and footer stories: clearing a story (optionally keeping its page numbers)
 * or giving section one a first page of its own. open and fromBytes read the bytes, then load
 * parses the FIB, table stream, piece table, section table and header story table, keeping each
 * parsed table in m_plcs by its FIB index. Edits go through removeCharacters and copyStory, which
 * move the piece table, the FIB's counts and every parsed table that holds positions in the edited
 * part, and record in m_edited which tables changed. The refusal methods return a reason as a
 * string, and each editing method calls its refusal first and throws Unsupported when the reason
 * is not empty. resultBytes writes back the changed tables into copies of both streams, and saveAs
 * reads that result back before replacing the file.
 */
#include "BinaryDocument.h"

#include "AtomicFile.h"
#include "LittleEndian.h"
#include "ParagraphModifiers.h"
#include "PropertyModifiers.h"
#include "StructureTable.h"
#include "StyleSheet.h"
#include "WordText.h"

#include <algorithm>
#include <fstream>

namespace word97 {

using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;
using Kind = EngineError::Kind;

namespace {

// Indices of the FIB's (fc, lcb) pairs this file reads; structure() turns one into the bytes it
// names in the table stream.
constexpr std::size_t stshf = 1, plcfSed = 6, plcfHdd = 11, plcfBtePapx = 13, plcfFldHdr = 17, dop = 31, clx = 33,
                      plcSpaHdr = 41, dggInfo = 50, plcfHdrTxbxTxt = 58, plcfTxbxHdrBkd = 76;
// Paragraph properties that put a paragraph in a table or in a frame.
constexpr std::uint16_t sprmPFInTable = 0x2416, sprmPFTtp = 0x2417, sprmPItap = 0x6649, sprmPPc = 0x261B,
                        sprmPDxaAbs = 0x8418, sprmPDyaAbs = 0x8419, sprmPDxaWidth = 0x841A, sprmPWHeightAbs = 0x442B;
// 1 << 30 is 1073741824 bytes.
constexpr std::uint64_t maxFileBytes = std::uint64_t { 1 } << 30;
// The header story table starts with six separator stories, then six per section, so a section s
// story is 6 + 6s + slotIndex; section 1's default footer is 6 + 6 + 3 = 15.
constexpr std::size_t separatorStories = 6, storiesPerSection = 6;
constexpr std::uint16_t sprmSFTitlePage = 0x300A;
// These are the characters the code looks for in story text: a paragraph end, and the anchor of a
// shape.
constexpr char16_t paragraphMark = u'\r', shapeAnchor = 0x08;

// A slot's place among a section's six stories: even, odd (default) and first-page headers and
// footers, in the order the header document keeps them.
std::size_t slotIndex(StoryKind kind, StorySlot slot)
{
    // Traced: header even 0, header default 1, footer even 2, footer default 3, header first 4,
    // footer first 5.
    const std::size_t footer = kind == StoryKind::Footer ? 2 : 0;
    switch (slot) {
    case StorySlot::Even:
        return footer;
    case StorySlot::Default:
        return footer + 1;
    case StorySlot::First:
        break;
    }
    // First pages come after both even/default pairs; footer / 2 turns the footer's 2 into 1.
    return 4 + footer / 2;
}

} // namespace

// Only parses the container; a compound file that does not parse throws Damaged. fromBytes must
// call load before any other method is used.
BinaryDocument::BinaryDocument(std::string path, std::string bytes)
    : m_path(std::move(path))
{
    auto file = CompoundFile::parse(std::move(bytes));
    if (!file)
        damaged("its compound file cannot be read");
    m_file = std::make_unique<CompoundFile>(std::move(*file));
}

std::unique_ptr<BinaryDocument> BinaryDocument::open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EngineError::make(Kind::Io, path, "it cannot be opened");
    // The size comes from seeking to the end, and is checked before anything is allocated.
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(in.tellg());
    // The whole file is held once and written once: bound it as a package's reads are bounded.
    if (size > maxFileBytes)
        throw EngineError::make(Kind::Hostile, path, "it is larger than a document may be here");
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw EngineError::make(Kind::Io, path, "it could not be read whole");
    // fromBytes both builds and loads, so a document open returns is already fully checked.
    return fromBytes(path, std::move(bytes));
}

std::unique_ptr<BinaryDocument> BinaryDocument::fromBytes(const std::string& path, std::string bytes)
{
    // load throws on any fault, and the unique_ptr then frees the half-built document during
    // unwinding, so a partly loaded one is never returned.
    std::unique_ptr<BinaryDocument> document(new BinaryDocument(path, std::move(bytes)));
    document->load();
    return document;
}

// Every refusal is Unsupported; saveAs lets this kind through unchanged while it rewraps all
// others.
void BinaryDocument::refuse(const std::string& detail) const
{
    throw EngineError::make(Kind::Unsupported, m_path, detail);
}

void BinaryDocument::damaged(const std::string& detail) const
{
    throw EngineError::make(Kind::Damaged, m_path, detail);
}

// A count, then 20 bytes a control; each names its field by index into the field table of one
// part. Those of the body and the other parts stay as they are; one in the header document (or
// its text boxes) would name a field we may remove.
void BinaryDocument::checkOleControls(std::string_view controls) const
{
    // Each 20-byte control carries at byte 16 the 16-bit code of the part whose field table it
    // indexes.
    constexpr std::size_t entrySize = 20, partAt = 16;
    constexpr std::uint16_t headerPart = 2, headerTextBoxPart = 8;
    // The size must be 4 plus a whole number of entries equal to the count: 44 bytes gives (44 -
    // 4) / 20 = 2 entries, so the count must read 2.
    const std::uint32_t count = controls.size() >= 4 ? le32(controls, 0) : 0;
    if (controls.size() < 4 || (controls.size() - 4) / entrySize != count || (controls.size() - 4) % entrySize != 0)
        refuse("its list of OLE controls (Plcocx) is not laid out as this engine knows it");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t part = le16(controls, 4 + i * entrySize + partAt);
        if (part == headerPart || part == headerTextBoxPart)
            refuse("an OLE control stands in a header or footer");
    }
}

// A view into m_table, valid only while m_table is unchanged; load checks the bounds of every
// nonempty pair before this is used for it.
std::string_view BinaryDocument::structure(std::size_t index) const
{
    const Fib::Pair pair = m_fib->pair(index);
    return std::string_view(m_table).substr(pair.fc, pair.lcb);
}

// The order matters: the main stream must be checked for older format and encryption before
// Fib::parse reads it, and the FIB names the table stream that everything after it reads.
void BinaryDocument::load()
{
    auto main = m_file->stream("WordDocument");
    if (!main)
        throw EngineError::make(Kind::NotWord, m_path, "it is a compound file without a Word document in it");
    m_main = std::move(*main);
    // This leading word marks the older format, per the message below; the later check uses a
    // different one.
    if (m_main.size() >= 4 && le16(m_main, 0) == 0xA5DC)
        throw EngineError::make(Kind::Unsupported, m_path, "it is a Word 6 or Word 95 document, older than Word 97");
    // Past its first bytes an encrypted document's block may not be readable: look first.
    if (m_main.size() >= 0x0C && le16(m_main, 0) == 0xA5EC && (le16(m_main, 0x0A) & 0x8100))
        throw EngineError::make(Kind::Encrypted, m_path, "");
    std::string why;
    // Fib::parse fills why with the reason it failed, which becomes the Damaged message.
    m_fib = Fib::parse(m_main, why);
    if (!m_fib)
        damaged(why);
    auto table = m_file->stream(m_fib->tableStreamName());
    if (!table)
        damaged(std::string("its table stream ") + m_fib->tableStreamName() + " is missing");
    m_table = std::move(*table);

    // Every structure must lie in the table stream and be one we know what to do with.
    for (std::size_t i = 0; i < m_fib->pairCount(); ++i) {
        const Fib::Pair pair = m_fib->pair(i);
        const Structure what = structureAt(i);
        // Empty pairs hold nothing to check, and pair 87 is exempt from every check in this loop.
        if (pair.lcb == 0 || i == 87)
            continue;
        // Added in 64 bits so a large fc plus lcb cannot wrap past the table's size and seem to
        // fit.
        if (static_cast<std::uint64_t>(pair.fc) + pair.lcb > m_table.size())
            damaged(std::string("its ") + what.name + " lies outside the table stream");
        if (what.kind == Structure::Kind::Unknown)
            refuse(std::string("it holds a structure this engine does not know (") + what.name + ", number "
                + std::to_string(i) + ")");
        if (what.kind == Structure::Kind::OleControls) {
            checkOleControls(structure(i));
            continue;
        }
        // These are not read as position tables here; the piece table is parsed from clx just
        // below.
        if (what.kind == Structure::Kind::Independent || what.kind == Structure::Kind::PieceTable)
            continue;
        // Each element of this table carries dataSize bytes; the result is kept by FIB index,
        // which markWithin, removeCharacters and copyStory walk.
        auto plc = Plc::parse(structure(i), what.dataSize);
        if (!plc)
            damaged(std::string("its ") + what.name + " is not a well-formed table");
        m_plcs.emplace(i, std::move(*plc));
    }

    const std::string clxBytes(structure(clx));
    m_pieces = PieceTable::parse(clxBytes, m_main.size());
    if (!m_pieces)
        damaged("its piece table cannot be read");
    // The pieces must hold exactly as many characters as the FIB says the document has, or later
    // CPs would point outside the text.
    if (m_pieces->characterCount() != m_fib->totalCharacters())
        damaged("its piece table does not cover its text");

    // Each section descriptor is 12 bytes; bytes 2 to 5 give the main stream offset of its
    // properties, 0xFFFFFFFF meaning none, and at that offset a 16-bit size precedes the
    // modifiers.
    const auto sections = Plc::parse(structure(plcfSed), 12);
    if (!sections || sections->data.empty())
        damaged("its section table cannot be read");
    for (const std::string& sed : sections->data) {
        const std::uint32_t at = le32(sed, 2);
        bool titlePage = false;
        if (at != 0xFFFFFFFF) {
            // The two size bytes are checked first, then the properties they count.
            if (static_cast<std::uint64_t>(at) + 2 > m_main.size())
                damaged("a section's properties lie outside the main stream");
            const std::size_t size = le16(m_main, at);
            if (at + 2ull + size > m_main.size())
                damaged("a section's properties lie outside the main stream");
            const std::string_view grpprl = std::string_view(m_main).substr(at + 2, size);
            const bool readable
                = forEachModifier(grpprl, [&](std::uint16_t sprm, std::string_view operand, std::size_t) {
                      // If the modifier appears more than once, the last one read decides.
                      if (sprm == sprmSFTitlePage)
                          titlePage = operand[0] != 0;
                  });
            if (!readable)
                damaged("a section's properties cannot be read");
        }
        // One entry per section, in section order, so m_titlePage[s] is section s.
        m_titlePage.push_back(titlePage);
    }
    m_plcs.emplace(plcfSed, *sections);

    const Fib::Pair hdd = m_fib->pair(plcfHdd);
    // A header document needs 6 separator stories, 6 per section and 2 more CPs: for 2 sections, 6
    // + 12 + 2 = 20 CPs.
    if (m_fib->count(Fib::Headers) != 0 || hdd.lcb != 0) {
        const Plc* stories = plcAt(plcfHdd);
        const std::size_t expected = separatorStories + storiesPerSection * m_titlePage.size() + 2;
        if (!stories || stories->cps.size() != expected)
            damaged("its header story table does not match its sections");
        // Every CP but the last must lie within the header part, so storyStart and storyEnd stay
        // inside its text.
        for (std::size_t i = 0; i + 1 < stories->cps.size(); ++i)
            if (stories->cps[i] > m_fib->count(Fib::Headers))
                damaged("its header story table points past its headers");
    }

    // A parse that fails leaves m_drawings empty, and shapeRemovalRefusal then refuses to remove
    // any shape.
    if (m_fib->pair(dggInfo).lcb != 0)
        m_drawings = OfficeArtContent::parse(structure(dggInfo));

    // 84 bytes covers every byte read later, up to the 4-byte value at 0x4E that ends at byte 81.
    m_dop = std::string(structure(dop));
    if (m_dop.size() < 84)
        damaged("its document properties are cut short");
    m_facingPages = m_dop[0] & 0x01;
}

// Null for structures that were empty or not parsed as position tables.
const Plc* BinaryDocument::plcAt(std::size_t index) const
{
    const auto found = m_plcs.find(index);
    return found == m_plcs.end() ? nullptr : &found->second;
}

// Marks the table as changed so resultBytes writes it back; at() throws if the table was never
// parsed.
Plc& BinaryDocument::editable(std::size_t index)
{
    m_edited.insert(index);
    return m_plcs.at(index);
}

// Sections are numbered from 1 in the message and from 0 in the index.
bool BinaryDocument::differentFirstPage(int section) const
{
    if (section < 0 || section >= sectionCount())
        throw EngineError::make(Kind::NotWord, m_path, "there is no section " + std::to_string(section + 1));
    return m_titlePage[static_cast<std::size_t>(section)];
}

// Per section: first page only with a title page, even only with facing pages, and default always.
std::vector<StoryRef> BinaryDocument::shownStories(StoryKind kind) const
{
    std::vector<StoryRef> shown;
    for (int s = 0; s < sectionCount(); ++s) {
        if (m_titlePage[static_cast<std::size_t>(s)])
            shown.push_back({ s, kind, StorySlot::First });
        if (m_facingPages)
            shown.push_back({ s, kind, StorySlot::Even });
        shown.push_back({ s, kind, StorySlot::Default });
    }
    return shown;
}

// Story i spans cps[i] to cps[i + 1], counted from the start of the header part; the header story
// table must have been parsed.
std::uint32_t BinaryDocument::storyStart(std::size_t story) const
{
    return plcAt(plcfHdd)->cps[story];
}

std::uint32_t BinaryDocument::storyEnd(std::size_t story) const
{
    return plcAt(plcfHdd)->cps[story + 1];
}

// An empty slot shows the same slot of an earlier section, so this walks back to the nearest
// nonempty one: if section 2's default header is empty and section 1's is not, it returns 6 + 6 +
// 1 = 13.
std::optional<std::size_t> BinaryDocument::resolve(const StoryRef& ref) const
{
    if (ref.section < 0 || ref.section >= sectionCount())
        throw EngineError::make(Kind::NotWord, m_path, "there is no section " + std::to_string(ref.section + 1));
    if (!plcAt(plcfHdd))
        return std::nullopt;
    for (int s = ref.section; s >= 0; --s) {
        const std::size_t story
            = separatorStories + storiesPerSection * static_cast<std::size_t>(s) + slotIndex(ref.kind, ref.slot);
        if (storyEnd(story) > storyStart(story))
            return story;
    }
    return std::nullopt;
}

// Story CPs are relative to the header part; adding its start gives document CPs for the piece
// table.
std::u16string BinaryDocument::storyCharacters(std::size_t story) const
{
    const std::uint32_t base = m_fib->headerStart();
    return m_pieces->text(m_main, base + storyStart(story), base + storyEnd(story));
}

std::string BinaryDocument::storyText(const StoryRef& ref) const
{
    const auto story = resolve(ref);
    return story ? visibleText(storyCharacters(*story)) : std::string();
}

std::vector<std::string> BinaryDocument::fieldCodes(std::size_t story) const
{
    return word97::fieldCodes(storyCharacters(story));
}

// The code reads 0x01 as a picture, the shape anchor as a shape and 0x07 as a table, then adds
// each field code.
std::vector<std::string> BinaryDocument::storyFeatures(const StoryRef& ref) const
{
    const auto story = resolve(ref);
    if (!story)
        return {};
    const std::u16string text = storyCharacters(*story);
    std::vector<std::string> features;
    if (text.find(char16_t(0x01)) != std::u16string::npos)
        features.emplace_back("picture");
    if (text.find(shapeAnchor) != std::u16string::npos)
        features.emplace_back("shape");
    if (text.find(char16_t(0x07)) != std::u16string::npos)
        features.emplace_back("table");
    for (const std::string& code : fieldCodes(*story))
        features.push_back("field " + code);
    return features;
}

// Any of these three field codes counts as printing a page number.
bool BinaryDocument::storyPrintsPageNumber(const StoryRef& ref) const
{
    const auto story = resolve(ref);
    if (!story)
        return false;
    for (const std::string& code : fieldCodes(*story))
        if (code == "PAGE" || code == "NUMPAGES" || code == "SECTIONPAGES")
            return true;
    return false;
}

// The range is half open, and the loop runs over the data entries, so the table's closing CP is
// never tested.
bool BinaryDocument::shapeWithin(std::uint32_t from, std::uint32_t to) const
{
    if (const Plc* shapes = plcAt(plcSpaHdr))
        for (std::size_t i = 0; i < shapes->data.size(); ++i)
            if (shapes->cps[i] >= from && shapes->cps[i] < to)
                return true;
    return false;
}

// The first 4 bytes of each entry name the anchored shape's id.
std::vector<std::uint32_t> BinaryDocument::anchoredShapes(std::uint32_t from, std::uint32_t to) const
{
    std::vector<std::uint32_t> ids;
    if (const Plc* shapes = plcAt(plcSpaHdr))
        for (std::size_t i = 0; i < shapes->data.size(); ++i)
            if (shapes->cps[i] >= from && shapes->cps[i] < to)
                ids.push_back(le32(shapes->data[i], 0));
    return ids;
}

// The shapes anchored in the range may go only if the drawings parsed and allow it, no anchor
// outside the range places the same shape, and each text box among them can go too.
std::string BinaryDocument::shapeRemovalRefusal(std::uint32_t from, std::uint32_t to) const
{
    const std::vector<std::uint32_t> ids = anchoredShapes(from, to);
    if (ids.empty())
        return {};
    if (!m_drawings)
        return "the drawings of its headers and footers cannot be read";
    std::string why = m_drawings->removalRefusal(ids);
    if (!why.empty())
        return why;
    const Plc& shapes = *plcAt(plcSpaHdr);
    for (std::size_t i = 0; i < shapes.data.size(); ++i)
        if ((shapes.cps[i] < from || shapes.cps[i] >= to)
            && std::find(ids.begin(), ids.end(), le32(shapes.data[i], 0)) != ids.end())
            return "two anchors in the headers and footers place the same shape";
    for (const std::uint32_t id : ids) {
        const OfficeArtContent::Shape& shape = *m_drawings->headerShape(id);
        if (shape.textBox && !(why = textBoxRefusal(shape)).empty())
            return why;
    }
    return {};
}

// The high 16 bits of the text id give the story's number from 1, and the low 16 must be 0:
// 0x00030000 names story 3, spanning cps[2] to cps[3].
std::string BinaryDocument::textBoxRefusal(const OfficeArtContent::Shape& shape) const
{
    if (shape.shapeCount != 1 || shape.textIds.size() != 1)
        return "a group of shapes in a header or footer holds a text box";
    const Plc* stories = plcAt(plcfHdrTxbxTxt);
    const std::uint32_t story = shape.textIds[0] >> 16;
    // The last entry closes the table and is no story.
    if (!stories || story == 0 || (shape.textIds[0] & 0xFFFF) != 0 || story >= stories->data.size())
        return "a text box in a header or footer has no story of its own";
    // Every story entry is checked, not only this shape's, since removing one story renumbers the
    // stories after it.
    for (std::size_t i = 0; i + 1 < stories->data.size(); ++i) {
        const std::string& box = stories->data[i];
        if (le32(box, 0) != 1 || le16(box, 8) != 0 || le32(box, 10) != 0xFFFFFFFF)
            return "text boxes in the headers and footers are linked or reused";
    }
    // Bytes 14 to 17 of the story's entry must name this very shape.
    if (le32(stories->data[story - 1], 14) != shape.id)
        return "a text box story in a header or footer names another shape";
    if (stories->cps[story] > m_fib->count(Fib::HeaderTextBoxes))
        return "a text box story in a header or footer lies past its text";
    const std::uint32_t base = m_fib->start(Fib::HeaderTextBoxes);
    if (m_pieces->text(m_main, base + stories->cps[story - 1], base + stories->cps[story]).find(shapeAnchor)
        != std::u16string::npos)
        return "a text box in a header or footer holds a shape";
    return {};
}

// Both ends are inclusive, so first == last checks a single CP, as firstPageSteps does at an
// insertion point.
bool BinaryDocument::markWithin(std::uint32_t first, std::uint32_t last) const
{
    for (const auto& [index, plc] : m_plcs) {
        if (structureAt(index).kind != Structure::Kind::Marks)
            continue;
        // The last CP of these tables closes them and marks nothing.
        for (std::size_t i = 0; i + 1 < plc.cps.size(); ++i)
            if (plc.cps[i] >= first && plc.cps[i] <= last)
                return true;
    }
    return false;
}

// cp is a document CP; a paragraph in a table or a frame would make the kept page number stand
// somewhere else.
std::string BinaryDocument::keptParagraphRefusal(std::uint32_t cp) const
{
    // Properties a piece adds would have to be read as well: decline them.
    if (m_pieces->modifierAt(cp) != 0)
        return "a page number's paragraph takes properties from the piece table";
    // The byte of its first character finds its paragraph's properties through the paragraph bin
    // table.
    const auto bytes = m_pieces->byteRanges(cp, cp + 1);
    const auto properties
        = bytes.empty() ? std::nullopt : paragraphModifiers(structure(plcfBtePapx), m_main, bytes.front().first);
    const auto styles = StyleSheet::parse(structure(stshf));
    if (!properties || !styles)
        return "the properties of a page number's paragraph cannot be read";
    // Its own modifiers, then its style's and those the style is based on.
    const std::uint16_t istd = properties->empty() ? 0 : le16(*properties, 0);
    auto lists = styles->paragraphModifiers(istd);
    if (!lists)
        return "the properties of a page number's paragraph cannot be read";
    if (!properties->empty())
        lists->insert(lists->begin(), properties->substr(2));
    std::string why;
    for (const std::string& modifiers : *lists) {
        const bool readable
            = forEachModifier(modifiers, [&why](std::uint16_t sprm, std::string_view operand, std::size_t) {
                  // Any nonzero operand byte counts as turning the property on.
                  const bool set = operand.find_first_not_of('\0') != std::string_view::npos;
                  switch (sprm) {
                  case sprmPFInTable:
                  case sprmPFTtp:
                  case sprmPItap:
                      if (set)
                          why = "a page number stands in a table";
                      break;
                  case sprmPPc:
                  case sprmPDxaAbs:
                  case sprmPDyaAbs:
                  case sprmPDxaWidth:
                  case sprmPWHeightAbs:
                      if (set && why.empty())
                          why = "a page number stands in a frame";
                      break;
                  default:
                      break;
                  }
              });
        if (!readable)
            return "the properties of a page number's paragraph cannot be read";
    }
    return why;
}

// The cut works on offsets within the story; start turns each one into the document CP that
// keptParagraphRefusal needs.
PageNumberCut BinaryDocument::pageNumberCut(std::size_t story) const
{
    const std::uint32_t start = m_fib->headerStart() + storyStart(story);
    return PageNumberCut::of(storyCharacters(story),
        [&](std::size_t mark) { return keptParagraphRefusal(start + static_cast<std::uint32_t>(mark)); });
}

// Makes the same checks clearStory will need, on the same resolved story, without changing
// anything.
std::string BinaryDocument::clearRefusal(const StoryRef& ref, bool keepPageNumbers, bool firstPageOnly) const
{
    const auto story = resolve(ref);
    if (!story)
        return {};
    const std::uint32_t from = storyStart(*story), end = storyEnd(*story);
    const std::u16string text = storyCharacters(*story);
    if (text.size() < 2 || text[text.size() - 1] != paragraphMark || text[text.size() - 2] != paragraphMark)
        return "a header or footer story does not end in two paragraph marks as Word ends one";
    // Shapes are checked only up to the two kept marks, the same range clearStory removes.
    if (std::string why = shapeRemovalRefusal(from, end - 2); !why.empty())
        return why;
    if (keepPageNumbers && storyPrintsPageNumber(ref)) {
        std::string why = pageNumberCut(*story).refusal;
        if (!why.empty())
            return why;
    }
    // Clearing the first-page story would also clear it wherever another shown slot falls back to
    // the same story.
    if (firstPageOnly)
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const StoryRef& other : shownStories(kind))
                if (!(other == ref) && resolve(other) == story)
                    return "the first page's header or footer is also shown on other pages";
    return {};
}

void BinaryDocument::clearStory(const StoryRef& ref, bool keepPageNumbers, bool firstPageOnly)
{
    // The refusal comes first, so a refused clear leaves the document untouched.
    const std::string why = clearRefusal(ref, keepPageNumbers, firstPageOnly);
    if (!why.empty())
        refuse(why);
    const auto story = resolve(ref);
    if (!story)
        return;
    const std::uint32_t from = storyStart(*story);
    if (keepPageNumbers && storyPrintsPageNumber(ref)) {
        const PageNumberCut cut = pageNumberCut(*story);
        // From the end, so that each range still lies where the cut found it.
        for (auto range = cut.removed.rbegin(); range != cut.removed.rend(); ++range)
            removeHeaderCharacters(from + range->first, from + range->second);
        return;
    }
    // The story's last paragraph mark stays, and the guard mark after it: one empty paragraph.
    const std::uint32_t to = storyEnd(*story) - 2;
    if (from < to)
        removeHeaderCharacters(from, to);
}

// The order is text boxes, shapes, anchor numbers, then the characters; the places are collected
// while the anchors still lie in the shape table, before removeCharacters drops them.
void BinaryDocument::removeHeaderCharacters(std::uint32_t from, std::uint32_t to)
{
    const std::vector<std::uint32_t> ids = anchoredShapes(from, to);
    if (!ids.empty()) {
        // The text boxes those shapes show go with them, the last first: a story's index names it.
        std::vector<std::uint32_t> boxes;
        for (const std::uint32_t id : ids)
            if (const OfficeArtContent::Shape* shape = m_drawings->headerShape(id); shape->textBox)
                boxes.push_back(shape->textIds[0] >> 16);
        // Removing boxes 5 then 2 keeps 5's number right; removing 2 first would renumber 5 as 4.
        std::sort(boxes.rbegin(), boxes.rend());
        for (const std::uint32_t box : boxes)
            removeHeaderTextBox(box);
        m_drawings->remove(ids);
        // The shapes left name their anchors by place in the header shape table.
        std::vector<std::uint32_t> places;
        const Plc& shapes = *plcAt(plcSpaHdr);
        for (std::uint32_t i = 0; i < shapes.data.size(); ++i)
            if (shapes.cps[i] >= from && shapes.cps[i] < to)
                places.push_back(i);
        m_drawings->renumberAnchors(places);
        m_drawingsEdited = true;
    }
    removeCharacters(Fib::Headers, from, to);
}

// story counts from 1; the header text box part loses cps[story - 1] to cps[story].
void BinaryDocument::removeHeaderTextBox(std::uint32_t story)
{
    const Plc& stories = *plcAt(plcfHdrTxbxTxt);
    removeCharacters(Fib::HeaderTextBoxes, stories.cps[story - 1], stories.cps[story]);
    // Breaks and shapes name the stories after it by index.
    if (m_plcs.count(plcfTxbxHdrBkd) != 0)
        for (std::string& piece : editable(plcfTxbxHdrBkd).data)
            if (const std::uint16_t index = le16(piece, 0); index != 0xFFFF && index >= story)
                putLe16(piece, 0, static_cast<std::uint16_t>(index - 1));
    // Text ids from the next story on move down by one story in the drawings as well.
    m_drawings->renumberTextIds(story + 1, 1);
}

// from and to are relative to the part; first and last are document CPs. The byte ranges are taken
// before the pieces change, so mainStreamBytes can blank them later.
void BinaryDocument::removeCharacters(Fib::Part part, std::uint32_t from, std::uint32_t to)
{
    const std::uint32_t base = m_fib->start(part);
    const std::uint32_t first = base + from, last = base + to;
    for (const auto& range : m_pieces->byteRanges(first, last))
        m_scrub.push_back(range);
    m_pieces->remove(first, last);
    // Removing CPs 10 to 23 lowers the part's count by 13.
    m_fib->setCount(part, m_fib->count(part) - (to - from), m_main);
    // The text no longer runs in one piece: readers must follow the piece table, as after a
    // fast save.
    putLe16(m_main, 0x0A, static_cast<std::uint16_t>(le16(m_main, 0x0A) | 0x0004));

    for (std::size_t i = 0; i < m_fib->pairCount(); ++i) {
        if (m_plcs.find(i) == m_plcs.end())
            continue;
        const Structure::Kind kind = structureAt(i).kind;
        switch (kind) {
        case Structure::Kind::HeaderStories:
            if (part == Fib::Headers)
                editable(i).removeRange(from, to);
            break;
        case Structure::Kind::HeaderShapes:
        case Structure::Kind::HeaderFields:
        case Structure::Kind::HeaderTextBoxStories:
        case Structure::Kind::HeaderTextBoxFields:
        case Structure::Kind::HeaderTextBoxBreaks: {
            // Header shapes and fields move only when the header part shrinks, and the text box
            // tables move only when the text box part does.
            const bool headerKind = kind == Structure::Kind::HeaderShapes || kind == Structure::Kind::HeaderFields;
            if (headerKind != (part == Fib::Headers))
                break;
            Plc& elements = editable(i);
            // Elements starting inside the removed text go, then later positions move down.
            elements.dropElementsStartingWithin(from, to);
            elements.removeRange(from, to);
            break;
        }
        case Structure::Kind::Marks:
            // Marks and ranges hold document CPs, so they take the absolute range.
            editable(i).removeRange(first, last);
            break;
        case Structure::Kind::Ranges: {
            Plc& ranges = editable(i);
            // Ranges wholly inside the removed text go; the rest are shortened or moved.
            ranges.dropElementsWithin(first, last);
            ranges.removeRange(first, last);
            break;
        }
        case Structure::Kind::Independent:
        case Structure::Kind::OleControls:
        case Structure::Kind::PieceTable:
        case Structure::Kind::Unknown:
            break;
        }
    }
    m_changed = true;
}

std::size_t BinaryDocument::storyIndex(int section, StoryKind kind, StorySlot slot) const
{
    return separatorStories + storiesPerSection * static_cast<std::size_t>(section) + slotIndex(kind, slot);
}

// An empty result with why set is a refusal; an empty result with why clear means nothing needs to
// change. Only section 0 can be changed, and a later section that already has a title page needs
// nothing.
std::vector<BinaryDocument::FirstPageStep> BinaryDocument::firstPageSteps(
    int section, StoryKind removed, bool keepPageNumbers, std::string& why) const
{
    why.clear();
    if (differentFirstPage(section) && section != 0)
        return {};
    if (section != 0) {
        why = "only the first section's first page is given stories of its own natively";
        return {};
    }
    std::vector<FirstPageStep> steps;
    if (!plcAt(plcfHdd))
        return steps; // no header or footer anywhere: page 1 shows none either way
    const bool titlePage = m_titlePage[0];
    const auto empty = [this](std::size_t story) { return storyEnd(story) == storyStart(story); };
    const std::uint32_t base = m_fib->headerStart();
    // A copy needs every structure of its story brought along; these are not.
    const auto copyable = [&](std::size_t story) -> std::string {
        const std::u16string text = storyCharacters(story);
        if (shapeWithin(storyStart(story), storyEnd(story)))
            return "a shape or text box is anchored in a header or footer that would have to be copied";
        if (text.find(char16_t(0x01)) != std::u16string::npos)
            return "a picture in a header or footer would have to be copied";
        if (text.find(char16_t(0x13)) != std::u16string::npos && !plcAt(plcfFldHdr))
            return "a header or footer to be copied holds fields its field table does not list";
        return {};
    };
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
        const std::size_t first = storyIndex(0, kind, StorySlot::First);
        const std::size_t shown = storyIndex(0, kind, StorySlot::Default);
        // The other kind's first-page story must show what page 1 showed: the default story; so
        // must the removed kind's when its page numbers are to stay on page 1.
        const bool shownKept
            = kind != removed || (keepPageNumbers && storyPrintsPageNumber(StoryRef { 0, kind, StorySlot::Default }));
        // The first-page slot is refilled only when the title page is not yet on and either slot
        // holds text.
        const bool replaced = shownKept && !titlePage && !(empty(first) && empty(shown));
        // The removed kind's first page is emptied whenever it holds text.
        const bool emptied = kind == removed && !empty(first);
        if (!replaced && !emptied)
            continue;
        // Later sections whose first pages show this section's first-page story through empty
        // slots of their own.
        bool shownLater = false;
        // Later sections whose first slots are empty show section 0's first-page story; once one
        // holds text, later sections no longer fall back past it.
        for (int s = 1; s < sectionCount(); ++s) {
            if (!empty(storyIndex(s, kind, StorySlot::First)))
                break;
            shownLater = shownLater || m_titlePage[static_cast<std::size_t>(s)];
        }
        if (shownLater) {
            // With nothing to copy, those later first pages would newly show whatever section 0's
            // first-page slot receives.
            if (empty(first)) {
                why = "a later section's first page would show the first page's new header or footer";
                return {};
            }
            why = copyable(first);
            if (!why.empty())
                return {};
            const std::size_t next = storyIndex(1, kind, StorySlot::First);
            // A single-CP check at the insertion point, which copyStory's shift of marks relies
            // on.
            if (markWithin(base + storyStart(next), base + storyStart(next))) {
                why = "a bookmark stands where a copied header or footer would go";
                return {};
            }
            // Queued before the removal and copy below, so section 1 receives the old first-page
            // text.
            steps.push_back({ true, first, next });
        }
        if (!replaced)
            continue;
        if (!empty(first)) {
            why = shapeRemovalRefusal(storyStart(first), storyEnd(first));
            if (!why.empty())
                return {};
            steps.push_back({ false, first, first });
        }
        if (!empty(shown)) {
            why = copyable(shown);
            if (!why.empty())
                return {};
            if (markWithin(base + storyStart(first), base + storyEnd(first))) {
                why = "a bookmark stands where a copied header or footer would go";
                return {};
            }
            // Copies the default story into the first slot, now emptied; the default comes earlier
            // in the table, as copyStory requires.
            steps.push_back({ true, shown, first });
        }
    }
    return steps;
}

std::string BinaryDocument::firstPageRefusal(int section, StoryKind removed, bool keepPageNumbers) const
{
    std::string why;
    firstPageSteps(section, removed, keepPageNumbers, why);
    return why;
}

// Steps run in the order firstPageSteps lists them, and the title page is turned on last.
void BinaryDocument::setDifferentFirstPage(int section, StoryKind removed, bool keepPageNumbers)
{
    std::string why;
    const auto steps = firstPageSteps(section, removed, keepPageNumbers, why);
    if (!why.empty())
        refuse(why);
    // Already on with nothing to move: no change.
    if (differentFirstPage(section) && steps.empty())
        return;
    for (const FirstPageStep& step : steps) {
        if (step.copy)
            copyStory(step.from, step.into);
        else
            removeHeaderCharacters(storyStart(step.from), storyEnd(step.from));
    }
    setTitlePage(section);
}

void BinaryDocument::copyStory(std::size_t from, std::size_t into)
{
    const std::uint32_t begin = storyStart(from), end = storyEnd(from), at = storyStart(into);
    const std::uint32_t count = end - begin;
    // The target must be empty, and the source must end at or before it, so inserting cannot move
    // the source text.
    if (storyEnd(into) != at || end > at)
        refuse("a header or footer cannot be copied there");
    const std::uint32_t base = m_fib->headerStart();
    m_pieces->insertCopy(base + at, base + begin, base + end);
    m_fib->setCount(Fib::Headers, m_fib->count(Fib::Headers) + count, m_main);
    putLe16(m_main, 0x0A, static_cast<std::uint16_t>(le16(m_main, 0x0A) | 0x0004));

    for (const auto& [index, plc] : m_plcs) {
        switch (structureAt(index).kind) {
        case Structure::Kind::HeaderStories: {
            Plc& stories = editable(index);
            // Every story after the target moves by the copied count: 15 characters copied into
            // story 10 add 15 to cps[11] onward.
            for (std::size_t i = into + 1; i < stories.cps.size(); ++i)
                stories.cps[i] += count;
            break;
        }
        case Structure::Kind::HeaderShapes:
            editable(index).shiftFrom(at, count);
            break;
        case Structure::Kind::HeaderFields: {
            Plc& fields = editable(index);
            fields.shiftFrom(at, count);
            // The copied text brings its fields' entries to its new place.
            fields.copyElements(begin, end, at);
            break;
        }
        // No mark lies at the insertion point (checked); a range that ends there keeps its end,
        // so the copy joins the range that begins there.
        case Structure::Kind::Marks:
        case Structure::Kind::Ranges:
            editable(index).shiftFrom(base + at + 1, count);
            break;
        case Structure::Kind::HeaderTextBoxStories:
        case Structure::Kind::HeaderTextBoxFields:
        case Structure::Kind::HeaderTextBoxBreaks:
        case Structure::Kind::Independent:
        case Structure::Kind::OleControls:
        case Structure::Kind::PieceTable:
        case Structure::Kind::Unknown:
            break;
        }
    }
    m_changed = true;
}

// If the section's properties already hold the modifier, its operand is set in place; otherwise a
// grown copy of the properties goes at the end of the main stream.
void BinaryDocument::setTitlePage(int section)
{
    const auto s = static_cast<std::size_t>(section);
    if (m_titlePage[s])
        return;
    Plc& sections = editable(plcfSed);
    std::string& sed = sections.data[s];
    const std::uint32_t at = le32(sed, 2);
    std::string grpprl;
    if (at != 0xFFFFFFFF) {
        // Takes the properties' bytes after their 2-byte size.
        grpprl = m_main.substr(at + 2, le16(m_main, at));
        std::optional<std::size_t> operandAt;
        forEachModifier(grpprl, [&](std::uint16_t sprm, std::string_view, std::size_t where) {
            if (sprm == sprmSFTitlePage)
                operandAt = where + 2;
        });
        // Turned off in place: turn it on there.
        if (operandAt) {
            // where is the modifier's offset within the properties; + 2 passes its 2-byte code.
            m_main[at + 2 + *operandAt] = '\x01';
            m_titlePage[s] = true;
            m_changed = true;
            return;
        }
    }
    // 0x300A in little-endian order, then operand 1.
    grpprl += std::string { '\x0A', '\x30', '\x01' };
    // The grown properties go after everything the main stream holds, and the stream's end moves.
    const auto placed = static_cast<std::uint32_t>(m_main.size());
    m_main.append(2, '\0');
    putLe16(m_main, placed, static_cast<std::uint16_t>(grpprl.size()));
    m_main += grpprl;
    putLe32(sed, 2, placed);
    m_fib->setMainStreamEnd(static_cast<std::uint32_t>(m_main.size()), m_main);
    m_titlePage[s] = true;
    m_changed = true;
}

engine::Protection BinaryDocument::protection() const
{
    // Document protection flags of the document properties: comments, forms, tracked changes.
    const auto flags = static_cast<unsigned char>(m_dop[6]) | static_cast<unsigned>(m_dop[7] & 0xFF) << 8;
    if (flags & 0x4000)
        return engine::Protection::TrackedChanges;
    if (flags & 0x0010)
        return engine::Protection::Comments;
    if (flags & 0x0200)
        return engine::Protection::Forms;
    return engine::Protection::None;
}

bool BinaryDocument::protectionNeedsPassword() const
{
    // A nonzero 4-byte value at 0x4E counts as a password.
    return protection() != engine::Protection::None && le32(m_dop, 0x4E) != 0;
}

// Changes nothing: it only throws when a password would be needed.
void BinaryDocument::unprotect()
{
    if (protectionNeedsPassword())
        throw EngineError::make(Kind::PasswordProtected, m_path, "");
}

// Works on a copy, so repeated calls all start from the same m_main.
std::string BinaryDocument::mainStreamBytes() const
{
    std::string main = m_main;
    // Removed text is overwritten unless a remaining piece still shows those bytes.
    const auto kept = m_pieces->byteRanges(0, m_pieces->characterCount());
    // A removed byte that a copied or kept piece still shows is left as it is.
    for (const auto& [begin, end] : m_scrub) {
        for (std::uint64_t at = begin; at < end; ++at) {
            const bool shown
                = std::any_of(kept.begin(), kept.end(), [at](const auto& r) { return at >= r.first && at < r.second; });
            if (!shown)
                main[static_cast<std::size_t>(at)] = '\0';
        }
    }
    return main;
}

std::string BinaryDocument::resultBytes() const
{
    // An unchanged document goes back byte for byte as it was read.
    if (!m_changed)
        return m_file->bytes();
    std::string table = m_table;
    std::string main = mainStreamBytes();
    Fib fib = *m_fib;
    // The old bytes are zeroed; new bytes that fit keep the old place, and larger ones go at the
    // end: an old size of 40 and a new size of 52 puts them at the table's end, which grows by 52.
    const auto place = [&](std::size_t index, const std::string& bytes) {
        const Fib::Pair old = fib.pair(index);
        std::fill(table.begin() + old.fc, table.begin() + old.fc + old.lcb, '\0');
        Fib::Pair now { old.fc, static_cast<std::uint32_t>(bytes.size()) };
        if (bytes.size() > old.lcb) {
            now.fc = static_cast<std::uint32_t>(table.size());
            table.append(bytes.size(), '\0');
        }
        std::copy(bytes.begin(), bytes.end(), table.begin() + now.fc);
        fib.setPair(index, now, main);
    };
    for (const std::size_t index : m_edited)
        place(index, m_plcs.at(index).bytes());
    // The piece table is rewritten whenever anything changed.
    place(clx, m_pieces->bytes());
    if (m_drawingsEdited)
        place(dggInfo, m_drawings->bytes());

    // Both streams are replaced in a copy, so a failure leaves m_file as it was.
    CompoundFile file = *m_file;
    for (const auto& [name, bytes] : { std::pair<std::string, const std::string&>("WordDocument", main),
             std::pair<std::string, const std::string&>(m_fib->tableStreamName(), table) }) {
        const std::string why = file.replaceStream(name, bytes);
        if (!why.empty())
            refuse("its " + name + " stream cannot be rewritten: " + why);
    }
    return file.bytes();
}

// The result is parsed again and its text up to the end of the main text compared with this
// document's own, before the atomic write replaces the file.
void BinaryDocument::saveAs(const std::string& path, bool syncBeforeReplace)
{
    std::string bytes = resultBytes();
    // What we write must read back as the document we meant: same text outside the headers.
    try {
        const auto check = fromBytes(path, bytes);
        const std::uint32_t mainEnd = m_fib->count(Fib::Text);
        // The comparison reads from mainStreamBytes, the same blanked bytes that were written.
        if (check->m_pieces->text(check->m_main, 0, mainEnd) != m_pieces->text(mainStreamBytes(), 0, mainEnd))
            refuse("its result would not read back with the same text");
    } catch (const EngineError& e) {
        if (e.kind() == Kind::Unsupported)
            throw;
        refuse(std::string("its result would not read back: ") + e.what());
    }
    engine::AtomicFile::Options options;
    options.syncBeforeReplacing = syncBeforeReplace;
    engine::AtomicFile out(path, options);
    out.write(bytes.data(), bytes.size());
    out.commit();
}

} // namespace word97
