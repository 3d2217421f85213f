#pragma once

#include "Budgets.h"
#include "ByteSink.h"
#include "EngineError.h"
#include "Protection.h"
#include "StoryRef.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class MainDocument;
class Package;
class SettingsPart;
class StoryIndex;
class StoryPart;

// A WordprocessingML package (.docx .docm .dotx .dotm, recognised by content) opened for
// header and footer edits. Every public member throws only EngineError. Parts that no edit
// touches are saved with their stored bytes; edited parts change only where the edit is.
class Document {
public:
    // Opens and checks the package; EngineError says why a file is not an editable document.
    // `budgets` bound the bytes read and written for it (tests scale them down).
    static std::unique_ptr<Document> open(const std::string& path, const Budgets& budgets = {});
    ~Document();

    const std::string& path() const { return m_path; }
    int sectionCount() const;
    bool differentFirstPage(int section) const; // w:titlePg of the section
    bool evenAndOddHeaders() const; // w:evenAndOddHeaders of the settings

    // Every slot of that kind that shows on some page, section by section: First if the section
    // has a different first page, Even if even and odd pages differ, then Default. A slot is
    // listed even if it resolves to no story (its pages are blank there).
    std::vector<StoryRef> shownStories(StoryKind kind) const;
    // The text of the story the slot resolves to (its own reference, else the nearest earlier
    // section's of the same kind and slot); "" if it resolves to none.
    std::string storyText(const StoryRef& ref) const;
    // What the resolved story shows besides text ("picture", "table", "field PAGE"); none if it
    // resolves to no story.
    std::vector<std::string> storyFeatures(const StoryRef& ref) const;
    // Whether the resolved story prints a page number (PAGE, NUMPAGES, SECTIONPAGES fields).
    bool storyPrintsPageNumber(const StoryRef& ref) const;
    // Empties the story the slot resolves to, for every slot sharing it; parts and media only
    // it used leave the package. No-op if the slot resolves to none. With `keepPageNumbers`,
    // its paragraphs printing a page number stay (see PageNumberBlocks).
    void clearStory(const StoryRef& ref, bool keepPageNumbers = false);
    // Turns on a different first page for the section. Its first page then has a private header
    // and footer, each starting as a copy of what that page showed before; every other page,
    // later sections' included, keeps showing what it showed.
    void setDifferentFirstPage(int section);

    Protection protection() const; // enforced w:documentProtection, else None
    // Whether lifting the protection would need a password.
    bool protectionNeedsPassword() const;
    // Lifts the protection; EngineError(PasswordProtected) if a password is set.
    void unprotect();
    // Things done that the user should know of, e.g. a digital signature removed.
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // Writes the whole package to `path` through a temporary file in its folder, synced and
    // renamed into place: `path` (which may be the opened file) ends as the old or the complete
    // new file. `decorate` wraps the byte sink (tests use it to make writes fail). With
    // `syncBeforeReplace` false, a file being replaced is not synced first: for a caller that knows
    // the old file is its own earlier result and makes the run durable once at its end.
    void saveAs(const std::string& path, const SinkDecorator& decorate = {}, bool syncBeforeReplace = true);

private:
    explicit Document(std::string path);
    void load(const Budgets& budgets);
    void checkSection(int section) const;
    // The part (lower-cased) a slot resolves to, following inheritance; nullopt if none.
    std::optional<std::string> resolve(int section, StoryKind kind, StorySlot slot) const;
    const StoryIndex& index() const;
    // Gives the slots of the other kind that lead to `part` a copy of their own, so that
    // emptying it for `kind` leaves them showing what they showed.
    void separateOtherKind(const std::string& part, StoryKind kind);
    StoryPart& story(const std::string& part) const;
    std::string newStory(StoryKind kind, const std::optional<std::string>& copyOf);
    void markChanged();
    template <typename F> auto guarded(F&& f) const -> decltype(f());

    std::string m_path;
    std::unique_ptr<Package> m_package;
    std::unique_ptr<MainDocument> m_main;
    std::unique_ptr<SettingsPart> m_settings;
    mutable std::map<std::string, std::unique_ptr<StoryPart>> m_stories;
    mutable std::unique_ptr<StoryIndex> m_index; // reset whenever a reference changes
    std::vector<std::string> m_warnings;
    bool m_changed = false;
};

} // namespace engine
