#pragma once

#include <string>

// Checks, as a reader other than our engine sees it, that `output` is `input` with only the asked
// kinds of header and footer removed: on all pages, every story of those kinds shows nothing and
// the other kind is as it was; on the first page only, page 1 has a title page whose stories of
// those kinds are empty and whose other kind shows what page 1 showed, and every other page (the
// first pages of later sections included) shows what it showed. Nothing outside the header and
// footer elements and the title page switches changes by a byte.
struct AskedBands {
    bool headers = false;
    bool footers = false;
    bool firstPageOnly = false;

    void expectDone(const std::string& input, const std::string& output) const;
};
