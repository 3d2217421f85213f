/*
 * Reads an RTF file once, token by token, keeping a stack of Frame records, one per open group, to
 * tell text flow from destinations. Header and footer groups found in the flow become Band entries
 * with their byte offsets, filed under the section open at the time. \sect, \sectd and \titlepg in
 * the flow shape the list of SectionLayout entries, and protection and password words are gathered
 * into the Layout. The pass stops at the "}" that closes the document's group, and throws when
 * groups stay open or the file has too many sections.
 */
#include "Layout.h"

#include "Destinations.h"
#include "EngineError.h"
#include "Limits.h"
#include "Tokenizer.h"

#include <optional>

namespace rtf {

namespace {

using engine::EngineError;
using engine::Protection;

// What the reading knows of each open group.
struct Frame {
    // Offset of the group's "{", stored into a Band as where its group opens.
    std::size_t open = 0;
    bool destination = false; // it, or a group around it, is not text flow
    bool awaitingName = true; // no control word read in it yet
    bool starred = false; // \* came first
    bool password = false; // {\*\password} or {\*\passwordhash}
    // Index into the layout's bands of the header or footer group this frame is, or -1; that
    // band's close is recorded when the group ends.
    int band = -1;
};

// Any other word gives none, so the caller's else-if chain goes on to its remaining checks.
std::optional<Protection> legacyProtection(std::string_view word)
{
    if (word == "revprot")
        return Protection::TrackedChanges;
    if (word == "annotprot")
        return Protection::Comments;
    if (word == "formprot")
        return Protection::Forms;
    if (word == "readprot")
        return Protection::ReadOnly;
    return std::nullopt;
}

bool setsPassword(const Token& token)
{
    if (token.kind != Token::Kind::Text)
        return token.kind == Token::Kind::Hex || token.kind == Token::Kind::Binary;
    return token.name.find_first_not_of("0 \r\n\t") != std::string_view::npos;
}

} // namespace

Layout Layout::read(std::string_view bytes, const std::string& path)
{
    // Only the first five bytes are tested here; the tokenizer checks the rest as it reads.
    if (bytes.substr(0, 5) != "{\\rtf")
        throw EngineError::make(EngineError::Kind::NotWord, path, "it is not an RTF document");
    Layout layout;
    // Starts with one section, so everything before the first \sect belongs to section 0.
    layout.sections.emplace_back();
    std::vector<Frame> frames;
    std::optional<Protection> legacy;
    std::optional<std::int64_t> level;
    bool enforced = false;
    Tokenizer tokens(bytes, path);
    Token token;
    while (tokens.next(token)) {
        if (token.kind == Token::Kind::Open) {
            Frame frame;
            frame.open = token.begin;
            // A group inside a destination is a destination too, whatever it names.
            frame.destination = !frames.empty() && frames.back().destination;
            frames.push_back(frame);
            continue;
        }
        if (token.kind == Token::Kind::Close) {
            // Marks where the band's content stops: the content spans [contentBegin, close), the
            // closing brace left out.
            if (frames.back().band >= 0)
                layout.bands[static_cast<std::size_t>(frames.back().band)].close = token.begin;
            frames.pop_back();
            // Bytes after the document's closing brace are never tokenized; write copies them
            // unchanged.
            if (frames.empty()) {
                layout.end = token.end;
                break;
            }
            continue;
        }
        Frame& frame = frames.back();
        SectionLayout& section = layout.sections.back();
        // Only the group's first control word names it; later words in the group are properties or
        // text.
        const bool named = frame.awaitingName && token.kind == Token::Kind::Word;
        // \* leaves awaitingName set, so the word after it still names the group, which is then a
        // destination.
        if (frame.awaitingName && token.kind == Token::Kind::Symbol && token.name == "*") {
            frame.starred = frame.destination = true;
            continue;
        }
        frame.awaitingName = false;
        // Tested before the naming word below, so the word that opens a password group is not
        // taken as its value. Only tokens standing directly in that group count, since nested
        // groups get frames of their own.
        if (frame.password && setsPassword(token))
            layout.password = true;
        if (named && frame.starred) {
            frame.password = token.name == "password" || token.name == "passwordhash";
            continue;
        }
        if (named && !frame.destination) {
            const auto band = Destinations::band(token.name);
            if (band) {
                frame.band = static_cast<int>(layout.bands.size());
                // contentBegin and close both start at the end of the naming word, its trailing
                // space included; close moves to the "}" when the group ends.
                layout.bands.push_back({ band->kind, band->slot, static_cast<int>(layout.sections.size() - 1),
                    frame.open, token.end, token.end });
                section.bands.push_back(frame.band);
                // Depth 2 is a group standing directly in the document's group; only the first
                // such band of the section is kept, as a fallback insertion point.
                if (tokens.depth() == 2 && !section.firstBandOpen)
                    section.firstBandOpen = frame.open;
            }
            frame.destination = band.has_value() || Destinations::isDestination(token.name);
            if (frame.destination)
                continue;
        }
        if (frame.destination || token.kind != Token::Kind::Word)
            continue;
        const bool inDocumentGroup = tokens.depth() == 1;
        if (token.is("sect")) {
            // Checked before adding, so a file ends with at most maxSections sections.
            if (layout.sections.size() >= engine::Limits::maxSections)
                throw EngineError::make(EngineError::Kind::Hostile, path,
                    "it has more than " + std::to_string(engine::Limits::maxSections) + " sections");
            SectionLayout next;
            // A new section carries \titlepg on from the one before until a \sectd clears it.
            next.titlePage = section.titlePage;
            layout.sections.push_back(next);
        } else if (token.is("sectd")) {
            section.titlePage = false;
            section.resetsProperties = true;
            // propertiesNested follows the last such word only: a later one in the document's
            // group clears it again and moves propertiesEnd past itself.
            section.propertiesNested = !inDocumentGroup;
            if (inDocumentGroup)
                section.propertiesEnd = token.end;
        } else if (token.is("titlepg")) {
            section.titlePage = token.on();
            section.propertiesNested = !inDocumentGroup;
            if (inDocumentGroup)
                section.propertiesEnd = token.end;
        } else if (token.is("facingp")) {
            layout.facingPages = token.on();
        } else if (const auto protection = legacyProtection(token.name)) {
            // The last legacy word switched on wins; one switched off leaves an earlier one
            // standing.
            if (token.on())
                legacy = protection;
        } else if (token.is("protlevel")) {
            level = token.parameter;
        } else if (token.is("enforceprot")) {
            enforced = token.on();
        } else if (token.is("ansicpg") && token.hasParameter) {
            layout.codePage = static_cast<int>(token.parameter);
        }
    }
    if (!frames.empty())
        throw EngineError::make(
            EngineError::Kind::Damaged, path, "its groups are not all closed; the file may be cut short");
    // A legacy word outranks \protlevel. The level counts only with \enforceprot on and within 0
    // to 3, and its number is taken directly as the Protection value.
    if (legacy)
        layout.protection = *legacy;
    else if (enforced && level && *level >= 0 && *level <= 3)
        layout.protection = static_cast<Protection>(*level);
    return layout;
}

} // namespace rtf
