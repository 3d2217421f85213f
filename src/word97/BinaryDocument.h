#pragma once

#include "CompoundFile.h"
#include "EngineError.h"
#include "Fib.h"
#include "OfficeArtContent.h"
#include "PageNumberCut.h"
#include "PieceTable.h"
#include "Plc.h"
#include "Protection.h"
#include "StoryRef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace word97 {

// A Word 97–2003 binary document (.doc, .dot) opened for header and footer edits. Emptying a
// story removes its characters through the piece table and moves every position that follows;
// the text bytes stay where they are and are overwritten, every other stream and structure keeps
// its bytes. What it cannot do soundly it refuses with EngineError(Unsupported), before changing
// anything. Every public member throws only EngineError.
class BinaryDocument {
public:
    static std::unique_ptr<BinaryDocument> open(const std::string& path);
    // The same from the file's bytes (a result read back to check it).
    static std::unique_ptr<BinaryDocument> fromBytes(const std::string& path, std::string bytes);

    const std::string& path() const { return m_path; }
    int sectionCount() const { return static_cast<int>(m_titlePage.size()); }
    bool differentFirstPage(int section) const;
    bool evenAndOddHeaders() const { return m_facingPages; }

    // As engine::Document's: the slots that show on some page, section by section.
    std::vector<engine::StoryRef> shownStories(engine::StoryKind kind) const;
    std::string storyText(const engine::StoryRef& ref) const;
    std::vector<std::string> storyFeatures(const engine::StoryRef& ref) const;
    bool storyPrintsPageNumber(const engine::StoryRef& ref) const;
    // Whether clearStory would refuse, and why ("" when it would not); changes nothing.
    std::string clearRefusal(const engine::StoryRef& ref, bool keepPageNumbers, bool firstPageOnly) const;
    // Leaves the story the slot resolves to as one empty paragraph. With `firstPageOnly`, refuses
    // a story that another shown slot also resolves to.
    void clearStory(const engine::StoryRef& ref, bool keepPageNumbers = false, bool firstPageOnly = false);
    // Gives the first section's first page a header and footer of its own before its story of
    // the `removed` kind is emptied: the other kind's first-page story becomes a copy of what page
    // 1 showed (the removed kind's too when page numbers are kept and it prints one), and a later
    // section whose first page showed the first section's first-page story gets a copy of its
    // own. Copies show the same text bytes through new pieces.
    void setDifferentFirstPage(int section, engine::StoryKind removed, bool keepPageNumbers = false);
    // Why setDifferentFirstPage would refuse ("" when it would not); changes nothing.
    std::string firstPageRefusal(int section, engine::StoryKind removed, bool keepPageNumbers = false) const;

    engine::Protection protection() const;
    bool protectionNeedsPassword() const;
    void unprotect();
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // The edited file, written whole or not at all (engine::AtomicFile).
    void saveAs(const std::string& path, bool syncBeforeReplace = true);
    // The bytes saveAs writes, checked by reading them back.
    std::string resultBytes() const;

private:
    BinaryDocument(std::string path, std::string bytes);
    void load();
    [[noreturn]] void refuse(const std::string& detail) const;
    [[noreturn]] void damaged(const std::string& detail) const;
    std::string_view structure(std::size_t index) const;
    void checkOleControls(std::string_view controls) const;
    Plc& editable(std::size_t index);
    const Plc* plcAt(std::size_t index) const;
    // The header-document story a slot shows: its own or the nearest earlier section's.
    std::optional<std::size_t> resolve(const engine::StoryRef& ref) const;
    std::uint32_t storyStart(std::size_t story) const;
    std::uint32_t storyEnd(std::size_t story) const;
    std::u16string storyCharacters(std::size_t story) const;
    std::vector<std::string> fieldCodes(std::size_t story) const;
    // Removes [from, to) of the header document with the shapes anchored there and their text boxes.
    void removeHeaderCharacters(std::uint32_t from, std::uint32_t to);
    void removeHeaderTextBox(std::uint32_t story);
    // Removes [from, to) of one part through the piece table and moves every position after it.
    void removeCharacters(Fib::Part part, std::uint32_t from, std::uint32_t to);
    // What clearing the story with its page numbers kept removes, offsets into the story.
    PageNumberCut pageNumberCut(std::size_t story) const;
    // Why the paragraph whose mark is at `cp` cannot be kept where it stands; "" when it can.
    std::string keptParagraphRefusal(std::uint32_t cp) const;

    // One edit that giving the first page its own stories makes: a story copied into an empty
    // one, or a story emptied wholly (its guard mark too).
    struct FirstPageStep {
        bool copy;
        std::size_t from;
        std::size_t into;
    };
    std::vector<FirstPageStep> firstPageSteps(
        int section, engine::StoryKind removed, bool keepPageNumbers, std::string& why) const;
    std::size_t storyIndex(int section, engine::StoryKind kind, engine::StorySlot slot) const;
    // Whether a bookmark or other mark over all parts lies in [first, last] (absolute CPs).
    bool markWithin(std::uint32_t first, std::uint32_t last) const;
    bool shapeWithin(std::uint32_t from, std::uint32_t to) const;
    // The shapes anchored in [from, to) of the header document, by identifier.
    std::vector<std::uint32_t> anchoredShapes(std::uint32_t from, std::uint32_t to) const;
    // Why the shapes anchored in [from, to) cannot go with the text ("" when they can).
    std::string shapeRemovalRefusal(std::uint32_t from, std::uint32_t to) const;
    std::string textBoxRefusal(const OfficeArtContent::Shape& shape) const;
    void copyStory(std::size_t from, std::size_t into);
    void setTitlePage(int section);
    std::string tableStreamBytes() const;
    std::string mainStreamBytes() const;

    std::string m_path;
    std::unique_ptr<CompoundFile> m_file;
    std::string m_main;
    std::string m_table;
    std::optional<Fib> m_fib;
    std::optional<PieceTable> m_pieces;
    std::map<std::size_t, Plc> m_plcs; // the position tables, by their pair's index
    std::set<std::size_t> m_edited; // those changed so far
    std::vector<bool> m_titlePage;
    bool m_facingPages = false;
    std::string m_dop;
    std::optional<OfficeArtContent> m_drawings;
    bool m_drawingsEdited = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_scrub; // main-stream bytes to overwrite
    std::vector<std::string> m_warnings;
    bool m_changed = false;
};

} // namespace word97
