#pragma once

#include "Band.h"
#include "MasterPage.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace odf {

// The master pages of office:master-styles under `root` (styles.xml's root, or a flat document's)
// with their bands, located in `text`, the UTF-8 text `root` was parsed from.
struct MasterStyles {
    std::vector<MasterPage> pages;
    std::vector<Band> bands;

    // Damaged (naming `path`) when a band cannot be located in the text.
    static MasterStyles read(pugi::xml_node root, std::string_view text, const std::string& path);
};

} // namespace odf
