#pragma once

#include "OfficeFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace office {

class OfficeConnection;
class OfficeError;
class OfficeWatchdog;

enum class Band { Header, Footer };

// What one page style shows in its header or footer: all its variants, or only the first
// page's own.
struct OfficeStory {
    std::string pageStyle;
    bool firstPageOnly = false;
    bool operator==(const OfficeStory&) const = default;
};

// What one text of a page style's band shows, for a reader: "first", "even" or "default"
// pages', its text and what else it holds ("picture", "table", "field PAGE"...).
struct OfficeStoryView {
    std::string type;
    std::string text;
    std::vector<std::string> features;
    std::string cannotKeep; // why its page numbers could not be kept ("" when they could)
};

// A Writer document loaded hidden in our LibreOffice, edited through its page styles. Every
// member throws only OfficeError, whose text names the file. The document is closed on
// destruction.
class OfficeDocument {
public:
    struct Uno; // the document as LibreOffice holds it; only the office engine's sources see it
    static constexpr int NoProtection = -1, TrackedChanges = 0, Forms = 2;

    // Loads `path` in whatever format LibreOffice recognises; refuses formats it cannot write
    // back and documents that need a password to open.
    static std::unique_ptr<OfficeDocument> open(OfficeConnection& office, const std::string& path);
    // Loads `path` read-only, only to look at it: it cannot be saved.
    static std::unique_ptr<OfficeDocument> openToRead(OfficeConnection& office, const std::string& path);
    ~OfficeDocument();

    const std::string& path() const { return m_path; }
    const OfficeFormat& format() const { return m_format; }

    // The stories of that band that show on some page: first the one page 1 shows (its page
    // style's first-page variant when it has one), then every other page style in use.
    std::vector<OfficeStory> shownStories(Band band) const;
    // The texts of the story as the run would empty them: the first page's own only for a
    // first-page story, else each text of the page style that shows on some of its pages.
    std::vector<OfficeStoryView> describeStory(Band band, const OfficeStory& story) const;
    // Empties the story, with the frames, shapes and tables anchored in it: all of a page style's
    // texts of that band, or only its first page's own. Nothing else of the page style changes.
    // With `keepPageNumbers`, paragraphs printing a page number stay (see PageNumberText); one
    // in a table or frame fails the document ("... cannot keep its page numbers: ...").
    void clearStory(Band band, const OfficeStory& story, bool keepPageNumbers = false);
    // Gives page 1's page style a first page of its own that starts showing what it showed, once.
    void setDifferentFirstPage();

    int protection() const;
    // Lifts form protection for our edits; fails for changes protected by a password. What it
    // lifts is put back in every saved result.
    void unprotect();

    // Writes the document in its own format (see OfficeFormat) and with the protection it was
    // opened with, through the engine's AtomicFile (its rules for temporaries, attributes and
    // syncing; `syncBeforeReplacing` as there): `path` ends as the old or the complete new
    // file, and nothing else is left beside it. A document that LibreOffice cannot write
    // without losing a section or a page layout fails, unsaved.
    void saveAs(const std::string& path, bool syncBeforeReplacing = true);
    const std::vector<std::string>& warnings() const { return m_warnings; }
    // The generation of the connection it was loaded through (see OfficeConnection).
    unsigned generation() const { return m_generation; }
    // Writes a copy with another LibreOffice export filter ("writer_pdf_Export" to see the
    // pages), straight to `path`; the document stays as it is.
    void exportCopy(const std::string& path, const std::string& filter) const;

private:
    OfficeDocument(std::string path, std::unique_ptr<Uno> uno, OfficeFormat format, unsigned generation,
        std::string scratchFolder, std::shared_ptr<OfficeWatchdog> watchdog);
    void protect(bool on);
    // Throws unless the file LibreOffice wrote, read back as if from `destination`, has the
    // sections and page layout we hold.
    void keptStructure(const std::string& written, const std::string& destination) const;
    // Throws unless a Word 97 result has as many sections as the .doc it was read from.
    void keptSections(const std::string& written) const;
    static std::unique_ptr<OfficeDocument> load(OfficeConnection& office, const std::string& path, bool readOnly);
    // The document LibreOffice loaded from `path` into `uno`, in the format it was read as; throws
    // (closing it) for a document that is not one we can write back.
    static std::unique_ptr<OfficeDocument> adopt(const std::string& path, std::unique_ptr<Uno> uno, unsigned generation,
        std::string scratchFolder, std::shared_ptr<OfficeWatchdog> watchdog);
    // Runs the calls of f within the time limit; what fails leaves as an OfficeError naming the file.
    template <typename F> auto guarded(const char* what, F&& f) const -> decltype(f());

    std::string m_path;
    std::unique_ptr<Uno> m_uno;
    OfficeFormat m_format;
    std::vector<std::string> m_warnings;
    std::optional<std::size_t> m_wordSections; // as the .doc it was read from counts them
    unsigned m_generation; // of the connection it was loaded through
    std::string m_scratchFolder; // that connection's, where LibreOffice writes
    bool m_liftedForms = false;
    std::vector<std::string> m_liftedSections; // protected text sections, by name
    std::shared_ptr<OfficeWatchdog> m_watchdog;
};

} // namespace office
