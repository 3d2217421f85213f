#pragma once

#include "OdfNames.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace odf {

// A band's content read on its own, inside an element that declares the namespaces in force
// where the band stands: what it shows, and what it becomes when emptied. Failures are
// EngineErrors naming `path`.
class BandContent {
public:
    BandContent(std::string_view content, const OdfNames::Scope& scope, std::string path);
    ~BandContent();

    // Its text, paragraph by paragraph on lines of their own.
    std::string text() const;
    // What it shows besides text: "picture", "text box", "shape", "table", "field PAGE"...
    std::vector<std::string> features() const;
    // Whether it prints a page number or the page count (text:page-number, text:page-count).
    bool printsPageNumber() const;
    // Why it cannot stand twice in the document (a copy would repeat names that must be unique);
    // "" if it can.
    std::string copyRefusal() const;
    // What it holds once emptied: one empty paragraph with the style of its first one, or with
    // `keepPageNumbers`, its paragraphs that print a page number, without their frames and shapes.
    // Unsupported when it holds tracked changes (their record in the body would be left behind)
    // or, keeping page numbers, when one stands in a table, list, section or frame.
    std::string emptied(bool keepPageNumbers) const;

private:
    std::string_view bytesOf(pugi::xml_node node) const;
    [[noreturn]] void decline(const std::string& why) const;

    std::string m_path;
    OdfNames::Scope m_scope;
    std::string m_text; // the wrapper with the content
    std::unique_ptr<pugi::xml_document> m_doc;
};

} // namespace odf
