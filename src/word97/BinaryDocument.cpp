#include "BinaryDocument.h"

#include "AtomicFile.h"
#include "LittleEndian.h"
#include "StructureTable.h"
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

constexpr std::size_t plcfSed = 6, plcfHdd = 11, dop = 31, clx = 33, plcSpaHdr = 41;
constexpr std::uint64_t maxFileBytes = std::uint64_t { 1 } << 30;
constexpr std::size_t separatorStories = 6, storiesPerSection = 6;
constexpr std::uint16_t sprmSFTitlePage = 0x300A;
constexpr char16_t paragraphMark = u'\r', shapeAnchor = 0x08;

// A slot's place among a section's six stories: even, odd (default) and first-page headers and
// footers, in the order the header document keeps them.
std::size_t slotIndex(StoryKind kind, StorySlot slot)
{
    const std::size_t footer = kind == StoryKind::Footer ? 2 : 0;
    switch (slot) {
    case StorySlot::Even:
        return footer;
    case StorySlot::Default:
        return footer + 1;
    case StorySlot::First:
        break;
    }
    return 4 + footer / 2;
}

// The operand size of a property modifier; nullopt for the two whose size is spelled otherwise.
std::optional<std::size_t> operandSize(std::uint16_t sprm, std::string_view rest)
{
    switch (sprm >> 13) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
        return 2;
    case 3:
        return 4;
    case 7:
        return 3;
    default:
        if (sprm == 0xD608 || sprm == 0xC615 || rest.empty())
            return std::nullopt;
        return 1 + static_cast<unsigned char>(rest[0]);
    }
}

} // namespace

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
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(in.tellg());
    // The whole file is held once and written once: bound it as a package's reads are bounded.
    if (size > maxFileBytes)
        throw EngineError::make(Kind::Hostile, path, "it is larger than a document may be here");
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw EngineError::make(Kind::Io, path, "it could not be read whole");
    return fromBytes(path, std::move(bytes));
}

std::unique_ptr<BinaryDocument> BinaryDocument::fromBytes(const std::string& path, std::string bytes)
{
    std::unique_ptr<BinaryDocument> document(new BinaryDocument(path, std::move(bytes)));
    document->load();
    return document;
}

void BinaryDocument::refuse(const std::string& detail) const
{
    throw EngineError::make(Kind::Unsupported, m_path, detail);
}

void BinaryDocument::damaged(const std::string& detail) const
{
    throw EngineError::make(Kind::Damaged, m_path, detail);
}

std::string_view BinaryDocument::structure(std::size_t index) const
{
    const Fib::Pair pair = m_fib->pair(index);
    return std::string_view(m_table).substr(pair.fc, pair.lcb);
}

void BinaryDocument::load()
{
    auto main = m_file->stream("WordDocument");
    if (!main)
        throw EngineError::make(Kind::NotWord, m_path, "it is a compound file without a Word document in it");
    m_main = std::move(*main);
    if (m_main.size() >= 4 && le16(m_main, 0) == 0xA5DC)
        throw EngineError::make(Kind::Unsupported, m_path, "it is a Word 6 or Word 95 document, older than Word 97");
    // Past its first bytes an encrypted document's block may not be readable: look first.
    if (m_main.size() >= 0x0C && le16(m_main, 0) == 0xA5EC && (le16(m_main, 0x0A) & 0x8100))
        throw EngineError::make(Kind::Encrypted, m_path, "");
    std::string why;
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
        if (pair.lcb == 0 || i == 87)
            continue;
        if (static_cast<std::uint64_t>(pair.fc) + pair.lcb > m_table.size())
            damaged(std::string("its ") + what.name + " lies outside the table stream");
        if (what.kind == Structure::Kind::Unknown)
            refuse(std::string("it holds a structure this engine does not know (") + what.name + ", number "
                + std::to_string(i) + ")");
        if (what.kind == Structure::Kind::Independent || what.kind == Structure::Kind::PieceTable)
            continue;
        auto plc = Plc::parse(structure(i), what.dataSize);
        if (!plc)
            damaged(std::string("its ") + what.name + " is not a well-formed table");
        m_plcs.emplace(i, std::move(*plc));
    }

    const std::string clxBytes(structure(clx));
    m_pieces = PieceTable::parse(clxBytes, m_main.size());
    if (!m_pieces)
        damaged("its piece table cannot be read");
    if (m_pieces->characterCount() != m_fib->totalCharacters())
        damaged("its piece table does not cover its text");

    const auto sections = Plc::parse(structure(plcfSed), 12);
    if (!sections || sections->data.empty())
        damaged("its section table cannot be read");
    for (const std::string& sed : sections->data) {
        const std::uint32_t at = le32(sed, 2);
        bool titlePage = false;
        if (at != 0xFFFFFFFF) {
            if (static_cast<std::uint64_t>(at) + 2 > m_main.size())
                damaged("a section's properties lie outside the main stream");
            const std::size_t size = le16(m_main, at);
            if (at + 2ull + size > m_main.size())
                damaged("a section's properties lie outside the main stream");
            std::string_view grpprl = std::string_view(m_main).substr(at + 2, size);
            while (grpprl.size() >= 2) {
                const std::uint16_t sprm = le16(grpprl, 0);
                const auto operand = operandSize(sprm, grpprl.substr(2));
                if (!operand || 2 + *operand > grpprl.size())
                    damaged("a section's properties cannot be read");
                if (sprm == sprmSFTitlePage)
                    titlePage = grpprl[2] != 0;
                grpprl.remove_prefix(2 + *operand);
            }
        }
        m_titlePage.push_back(titlePage);
    }

    const Fib::Pair hdd = m_fib->pair(plcfHdd);
    if (m_fib->count(Fib::Headers) != 0 || hdd.lcb != 0) {
        const Plc* stories = plcAt(plcfHdd);
        const std::size_t expected = separatorStories + storiesPerSection * m_titlePage.size() + 2;
        if (!stories || stories->cps.size() != expected)
            damaged("its header story table does not match its sections");
        for (std::size_t i = 0; i + 1 < stories->cps.size(); ++i)
            if (stories->cps[i] > m_fib->count(Fib::Headers))
                damaged("its header story table points past its headers");
    }

    m_dop = std::string(structure(dop));
    if (m_dop.size() < 84)
        damaged("its document properties are cut short");
    m_facingPages = m_dop[0] & 0x01;
}

const Plc* BinaryDocument::plcAt(std::size_t index) const
{
    const auto found = m_plcs.find(index);
    return found == m_plcs.end() ? nullptr : &found->second;
}

Plc& BinaryDocument::editable(std::size_t index)
{
    m_edited.insert(index);
    return m_plcs.at(index);
}

bool BinaryDocument::differentFirstPage(int section) const
{
    if (section < 0 || section >= sectionCount())
        throw EngineError::make(Kind::NotWord, m_path, "there is no section " + std::to_string(section + 1));
    return m_titlePage[static_cast<std::size_t>(section)];
}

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

std::uint32_t BinaryDocument::storyStart(std::size_t story) const
{
    return plcAt(plcfHdd)->cps[story];
}

std::uint32_t BinaryDocument::storyEnd(std::size_t story) const
{
    return plcAt(plcfHdd)->cps[story + 1];
}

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

std::string BinaryDocument::clearRefusal(const StoryRef& ref, bool keepPageNumbers, bool firstPageOnly) const
{
    const auto story = resolve(ref);
    if (!story)
        return {};
    const std::uint32_t from = storyStart(*story), end = storyEnd(*story);
    const std::u16string text = storyCharacters(*story);
    if (text.size() < 2 || text[text.size() - 1] != paragraphMark || text[text.size() - 2] != paragraphMark)
        return "a header or footer story does not end in two paragraph marks as Word ends one";
    if (keepPageNumbers && storyPrintsPageNumber(ref))
        return "keeping the page numbers of a Word 97 header or footer is not done natively";
    if (const Plc* shapes = plcAt(plcSpaHdr))
        for (std::size_t i = 0; i < shapes->data.size(); ++i)
            if (shapes->cps[i] >= from && shapes->cps[i] < end - 2)
                return "a shape or text box is anchored in a header or footer it would empty";
    if (firstPageOnly)
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const StoryRef& other : shownStories(kind))
                if (!(other == ref) && resolve(other) == story)
                    return "the first page's header or footer is also shown on other pages";
    return {};
}

void BinaryDocument::clearStory(const StoryRef& ref, bool keepPageNumbers, bool firstPageOnly)
{
    const std::string why = clearRefusal(ref, keepPageNumbers, firstPageOnly);
    if (!why.empty())
        refuse(why);
    const auto story = resolve(ref);
    if (!story)
        return;
    // The story's last paragraph mark stays, and the guard mark after it: one empty paragraph.
    const std::uint32_t from = storyStart(*story), to = storyEnd(*story) - 2;
    if (from < to)
        removeHeaderCharacters(from, to);
}

void BinaryDocument::removeHeaderCharacters(std::uint32_t from, std::uint32_t to)
{
    const std::uint32_t base = m_fib->headerStart();
    const std::uint32_t first = base + from, last = base + to;
    for (const auto& range : m_pieces->byteRanges(first, last))
        m_scrub.push_back(range);
    m_pieces->remove(first, last);
    m_fib->setCount(Fib::Headers, m_fib->count(Fib::Headers) - (to - from), m_main);
    // The text no longer runs in one piece: readers must follow the piece table, as after a
    // fast save.
    putLe16(m_main, 0x0A, static_cast<std::uint16_t>(le16(m_main, 0x0A) | 0x0004));

    for (std::size_t i = 0; i < m_fib->pairCount(); ++i) {
        if (m_plcs.find(i) == m_plcs.end())
            continue;
        switch (structureAt(i).kind) {
        case Structure::Kind::HeaderStories:
        case Structure::Kind::HeaderShapes:
            editable(i).removeRange(from, to);
            break;
        case Structure::Kind::HeaderFields: {
            Plc& fields = editable(i);
            fields.dropElementsStartingWithin(from, to);
            fields.removeRange(from, to);
            break;
        }
        case Structure::Kind::Marks:
            editable(i).removeRange(first, last);
            break;
        case Structure::Kind::Ranges: {
            Plc& ranges = editable(i);
            ranges.dropElementsWithin(first, last);
            ranges.removeRange(first, last);
            break;
        }
        case Structure::Kind::Independent:
        case Structure::Kind::PieceTable:
        case Structure::Kind::Unknown:
            break;
        }
    }
    m_changed = true;
}

void BinaryDocument::setDifferentFirstPage(int section)
{
    if (differentFirstPage(section))
        return;
    refuse("giving the first page a header and footer of its own is not done natively for Word 97 documents");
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
    return protection() != engine::Protection::None && le32(m_dop, 0x4E) != 0;
}

void BinaryDocument::unprotect()
{
    if (protectionNeedsPassword())
        throw EngineError::make(Kind::PasswordProtected, m_path, "");
}

std::string BinaryDocument::mainStreamBytes() const
{
    std::string main = m_main;
    // Removed text is overwritten unless a remaining piece still shows those bytes.
    const auto kept = m_pieces->byteRanges(0, m_pieces->characterCount());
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
    if (!m_changed)
        return m_file->bytes();
    std::string table = m_table;
    std::string main = mainStreamBytes();
    Fib fib = *m_fib;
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
    place(clx, m_pieces->bytes());

    CompoundFile file = *m_file;
    for (const auto& [name, bytes] : { std::pair<std::string, const std::string&>("WordDocument", main),
             std::pair<std::string, const std::string&>(m_fib->tableStreamName(), table) }) {
        const std::string why = file.replaceStream(name, bytes);
        if (!why.empty())
            refuse("its " + name + " stream cannot be rewritten: " + why);
    }
    return file.bytes();
}

void BinaryDocument::saveAs(const std::string& path, bool syncBeforeReplace)
{
    std::string bytes = resultBytes();
    // What we write must read back as the document we meant: same text outside the headers.
    try {
        const auto check = fromBytes(path, bytes);
        const std::uint32_t mainEnd = m_fib->count(Fib::Text);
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
