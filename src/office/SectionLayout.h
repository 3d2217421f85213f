#pragma once

// Private to the office engine.
#include "OfficeDocument.h"

#include <string>
#include <vector>

namespace office {

// How one section lays out its headers and footers: which bands show on its pages (a band that
// is on but empty everywhere does not), whether a band that shows has even pages of its own,
// and whether the first page has stories of its own where a band shows.
struct SectionLayout {
    struct BandLayout {
        bool shown = false;
        bool evenPagesOwn = false;
        bool operator==(const BandLayout&) const = default;
    };
    BandLayout header, footer;
    bool firstPageOwn = false;
    bool operator==(const SectionLayout&) const = default;

    bool showsNothing() const { return !header.shown && !footer.shown; }
    // As users read it: "header with even pages of their own footer", "no header or footer".
    std::string text() const;
    // Each section's, in body order, whatever the page styles are named.
    static std::vector<SectionLayout> of(const OfficeDocument::Uno& document);
};

} // namespace office
