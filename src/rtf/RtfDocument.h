#pragma once

#include "ByteSink.h"
#include "EngineError.h"
#include "Layout.h"
#include "Protection.h"
#include "StoryRef.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rtf {

// An RTF document opened for header and footer edits, in the terms of the .docx engine's
// Document: sections, the stories each shows by slot (\headerf the first page's, \headerl the
// even pages', \header or \headerr the others'), a section without a story of its own showing the
// previous section's. Every public member throws only engine::EngineError. A saved file is the
// opened one byte for byte, except inside the groups edited and where a first page is set apart.
class RtfDocument {
public:
    static std::unique_ptr<RtfDocument> open(const std::string& path);
    ~RtfDocument();

    const std::string& path() const { return m_path; }
    int sectionCount() const;
    bool differentFirstPage(int section) const; // \titlepg of the section
    bool evenAndOddHeaders() const; // \facingp of the document

    // Every slot of that kind that shows on some page, section by section: First if the section
    // has a title page, Even if the document has facing pages, then Default. A slot is listed even
    // if it resolves to no story (its pages are blank there).
    std::vector<engine::StoryRef> shownStories(engine::StoryKind kind) const;
    // The text of the story the slot resolves to (its section's own group, else the nearest
    // earlier section's of the same kind and slot); "" if it resolves to none.
    std::string storyText(const engine::StoryRef& ref) const;
    // What the resolved story shows besides text ("picture", "table", "field PAGE").
    std::vector<std::string> storyFeatures(const engine::StoryRef& ref) const;
    // Whether the resolved story prints a page number (PAGE, NUMPAGES, SECTIONPAGES, \chpgn).
    bool storyPrintsPageNumber(const engine::StoryRef& ref) const;
    // Empties the story the slot resolves to, for every slot sharing it: each of its groups keeps
    // its opening control word and holds one empty paragraph. No-op if it resolves to none. With
    // `keepPageNumbers`, its paragraphs printing a page number stay (see KeptParagraphs); one in a
    // table or a shape fails (Unsupported), the story untouched.
    void clearStory(const engine::StoryRef& ref, bool keepPageNumbers = false);
    // Gives the section a title page (\titlepg) whose header and footer start as copies of what
    // its first page showed (taken as an odd page); every other page, later sections' included,
    // keeps showing what it showed. Unsupported when the next section carries this one's
    // properties on (no \sectd), or the section's properties cannot be told apart.
    void setDifferentFirstPage(int section);

    engine::Protection protection() const; // \formprot, \revprot..., or \protlevel enforced
    bool protectionNeedsPassword() const; // {\*\password} or {\*\passwordhash}
    // Our edits pass over the protection and keep it; only a password stops them
    // (EngineError PasswordProtected).
    void unprotect();
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // Writes the document to `path` through engine::AtomicFile: `path` (which may be the opened
    // file) ends as the old or the complete new file. `decorate` and `syncBeforeReplace` as the
    // .docx engine's saveAs takes them.
    void saveAs(const std::string& path, const engine::SinkDecorator& decorate = {}, bool syncBeforeReplace = true);

private:
    // A group's content as edited, or as the file holds it; a group added has no bytes in the file.
    struct BandEdit {
        std::optional<std::string> content;
        bool added = false;
    };
    // Bytes added at `at` in the file: `text`, then the whole group of band `band` (-1: none).
    struct Insertion {
        std::size_t at = 0;
        std::string text;
        int band = -1;
    };

    explicit RtfDocument(std::string path);
    void checkSection(int section) const;
    std::optional<int> resolve(int section, engine::StoryKind kind, engine::StorySlot slot) const;
    std::vector<int> bandsOf(int section, engine::StoryKind kind, engine::StorySlot slot) const;
    // The group a resolved slot shows: the last of its section's groups of that slot; -1 if none.
    int shownBand(int section, engine::StoryKind kind, engine::StorySlot slot) const;
    std::string content(int band) const;
    std::string group(int band) const;
    // Where a property or a group added to the section goes.
    std::optional<std::size_t> insertionPoint(int section) const;
    int addBand(int section, engine::StoryKind kind, std::size_t at, std::string content, const std::string& before);
    void write(engine::ByteSink& sink) const;
    template <typename F> auto guarded(F&& f) const -> decltype(f());

    std::string m_path;
    std::string m_bytes;
    Layout m_layout;
    std::vector<BandEdit> m_edits; // one per band of the layout
    std::vector<Insertion> m_insertions;
    std::vector<std::string> m_warnings;
};

} // namespace rtf
