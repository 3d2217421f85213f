#pragma once

#include "Band.h"
#include "ByteSink.h"
#include "EngineError.h"
#include "MasterPage.h"
#include "Protection.h"
#include "SpliceStream.h"
#include "StoryRef.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Package;
}

namespace odf {

// An OpenDocument text (a package, .odt or .ott, or one flat XML file, .fodt) opened for header and
// footer edits, in the terms of the .docx engine's Document. A section is a master page: the one
// page 1 uses first, then the others in the order of office:master-styles. Its stories are its
// bands: style:header-first the first page's (First), style:header-left the left pages' (Even),
// style:header the others' (Default); the footer three alike. Bands are read as LibreOffice lays
// them out: whatever their style:display, and a master page with a first-page band of either kind
// sets its first page apart for both (a kind without its own first-page band shows nothing there).
// Every public member throws only engine::EngineError. A saved document is the opened one byte for
// byte except inside the bands edited and where a first-page band is added; in a package only
// styles.xml is rewritten.
class OdfDocument {
public:
    static std::unique_ptr<OdfDocument> open(const std::string& path);
    ~OdfDocument();

    const std::string& path() const { return m_path; }
    int sectionCount() const { return static_cast<int>(m_pages.size()); }
    const std::string& masterPageName(int section) const;
    // Whether the master page has a first-page band, of either kind or of `kind`.
    bool differentFirstPage(int section) const;
    bool differentFirstPage(int section, engine::StoryKind kind) const;

    // Every slot of that kind that shows on some page, master page by master page: First if its
    // first page is set apart, Even if it has its own left-page band, then Default. A master page
    // without style:header (style:footer) shows none of that kind; page 1's Default is listed all
    // the same, as the slot page 1 shows (then blank).
    std::vector<engine::StoryRef> shownStories(engine::StoryKind kind) const;
    // The text of the band the slot's pages show (a left page, or a first page not set apart,
    // without its own band shows style:header); "" if none.
    std::string storyText(const engine::StoryRef& ref) const;
    std::vector<std::string> storyFeatures(const engine::StoryRef& ref) const;
    bool storyPrintsPageNumber(const engine::StoryRef& ref) const;
    // Empties the slot's own band to one empty paragraph (see BandContent::emptied); a first page
    // set apart without a band of that kind gets an empty one. No-op if the slot has no band.
    void clearStory(const engine::StoryRef& ref, bool keepPageNumbers = false);
    // Sets page 1 apart (section 0): unless it is already, its master page gets first-page bands
    // holding what page 1 showed, for each kind it has. Unsupported for another section, when that
    // master page starts again later in the document (its first page there would change too), when
    // a first-page band is there but switched off (readers disagree on what page 1 shows), or when
    // what page 1 showed cannot be copied.
    void setDifferentFirstPage(int section);

    engine::Protection protection() const { return m_protection; } // form protection in the settings
    bool protectionNeedsPassword() const { return false; }
    void unprotect() { } // our edits never touch what the protection guards; it is kept
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // Writes the document to `path` through engine::AtomicFile (a package through engine::Package).
    void saveAs(const std::string& path, const engine::SinkDecorator& decorate = {}, bool syncBeforeReplace = true);

private:
    explicit OdfDocument(std::string path);
    void openPackage();
    void openFlat();
    // Orders the master pages (page 1's first) and finds whether page 1's starts again.
    void arrange(std::vector<MasterPage> pages, const std::string& firstPage, const std::set<std::string>& laterStarts);
    const MasterPage& page(int section) const;
    // The slot's own band; -1 (nullptr) if it has none.
    int ownBandIndex(const engine::StoryRef& ref) const;
    const Band* ownBand(const engine::StoryRef& ref) const;
    // The band the slot's pages show; nullptr if none.
    const Band* shownBand(const engine::StoryRef& ref) const;
    // A first-page band of `kind` after the master page's other bands of that kind: a copy of its
    // style:header (style:footer), or an empty one.
    void addFirstPageBand(int section, engine::StoryKind kind, bool copy);
    std::vector<engine::SpliceStream::Splice> splices() const;
    template <typename F> auto guarded(F&& f) const -> decltype(f());

    std::string m_path;
    std::unique_ptr<engine::Package> m_package; // none for a flat document
    std::string m_text; // styles.xml, or the flat document, as UTF-8
    std::vector<MasterPage> m_pages;
    std::vector<Band> m_bands;
    bool m_firstPageStartsAgain = false;
    engine::Protection m_protection = engine::Protection::None;
    std::vector<std::string> m_warnings;
};

} // namespace odf
