#pragma once

#include "ByteSink.h"
#include "EngineError.h"
#include "Layout.h"
#include "PartEncoding.h"
#include "PictureData.h"
#include "Protection.h"
#include "StoryRef.h"

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wordml {

// A Word 2003 XML document (one XML file, root w:wordDocument) opened for header and footer
// edits, in the terms of the .docx engine's Document: sections, the stories each shows by slot
// (w:type "first", "even", "odd" for Default), a section without a story of its own showing the
// previous section's. Every public member throws only engine::EngineError. A saved file is the
// opened one byte for byte, except inside the w:hdr and w:ftr elements emptied and where a first
// page is set apart (its w:titlePg and the header and footer elements added for it).
class WordMlDocument {
public:
    static std::unique_ptr<WordMlDocument> open(const std::string& path);
    ~WordMlDocument();

    const std::string& path() const { return m_path; }
    int sectionCount() const;
    bool differentFirstPage(int section) const; // w:titlePg of the section
    bool evenAndOddHeaders() const; // w:evenAndOddHeaders of w:docPr

    // As engine::Document: every slot of that kind that shows on some page, section by section.
    std::vector<engine::StoryRef> shownStories(engine::StoryKind kind) const;
    std::string storyText(const engine::StoryRef& ref) const;
    std::vector<std::string> storyFeatures(const engine::StoryRef& ref) const;
    bool storyPrintsPageNumber(const engine::StoryRef& ref) const;
    // Empties the story the slot resolves to (for every slot showing it): its element keeps its
    // start and end tags and holds one empty paragraph, or with `keepPageNumbers` what
    // engine::PageNumberBlocks keeps. No-op if it resolves to none or is empty already.
    void clearStory(const engine::StoryRef& ref, bool keepPageNumbers = false);
    // Turns on the section's title page; its first page's header and footer start as copies of
    // what that page showed, and every other page, later sections' included, keeps what it showed.
    void setDifferentFirstPage(int section);

    engine::Protection protection() const; // enforced w:documentProtection
    bool protectionNeedsPassword() const;
    // Our edits pass over the protection and keep it; only a password stops them
    // (EngineError PasswordProtected).
    void unprotect();
    const std::vector<std::string>& warnings() const { return m_warnings; }

    // Writes the document to `path` through engine::AtomicFile, as the .docx engine's saveAs.
    void saveAs(const std::string& path, const engine::SinkDecorator& decorate = {}, bool syncBeforeReplace = true);

private:
    // A header or footer element: one the file holds, or one added for a first page.
    struct Story {
        Band band;
        bool added = false;
        std::optional<std::string> content; // as edited; none: as the file holds it
    };
    struct Parsed {
        std::unique_ptr<pugi::xml_document> doc;
        pugi::xml_node root() const;
    };

    using Slots = std::array<int, 6>; // a story per kind and slot (see column), -1 for none

    explicit WordMlDocument(std::string path);
    static std::size_t column(engine::StoryKind kind, engine::StorySlot slot);
    // Builds the tables of each section's own stories and of what each slot resolves to.
    void index();
    void checkSection(int section) const;
    std::optional<int> own(int section, engine::StoryKind kind, engine::StorySlot slot) const;
    std::optional<int> resolve(int section, engine::StoryKind kind, engine::StorySlot slot) const;
    int slotsShowing(int story) const;
    std::string content(int story) const;
    std::string element(int story) const;
    Parsed parse(int story) const;
    std::string emptyContent(int section) const;
    std::string prefixOf(int section) const;
    // Keeps the w:binData elements under `root`, which an edit is about to take away.
    void collectPictures(pugi::xml_node root);
    void add(int section, engine::StoryKind kind, engine::StorySlot slot, std::string content);
    std::string addedElement(const Story& story) const;
    std::string text() const; // the document as edited, UTF-8
    template <typename F> auto guarded(F&& f) const -> decltype(f());

    std::string m_path;
    std::string m_bytes; // as read
    std::string m_utf8; // the bytes as UTF-8 text (empty when they are UTF-8 already)
    engine::PartEncoding m_encoding;
    Layout m_layout;
    std::vector<Story> m_stories;
    std::vector<Slots> m_own; // per section
    std::vector<Slots> m_resolved; // per section: its own story, else the nearest earlier section's
    std::vector<bool> m_titlePage; // per section, as edited
    std::vector<PictureData::Removed> m_removedPictures;
    bool m_changed = false;
    std::vector<std::string> m_warnings;
};

} // namespace wordml
