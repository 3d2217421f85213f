#pragma once

#include "RtfDocument.h"

#include <string>
#include <vector>

// The six ways a run removes headers and footers, done to an RTF document as the run does them:
// all pages empties every story shown; the first page only gives page 1 its own stories, then
// empties that page's story of each kind removed.
struct RemovalMode {
    const char* name;
    bool headers;
    bool footers;
    bool firstPageOnly;

    void applyTo(rtf::RtfDocument& document) const;
    static const std::vector<RemovalMode>& all();
};
