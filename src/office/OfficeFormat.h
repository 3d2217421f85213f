#pragma once

#include <string>

namespace office {

// The format a document was read in and the one it is written back in. LibreOffice reads
// Word 6 and Word 95 but cannot write them: those go back as Word 97, still a .doc.
struct OfficeFormat {
    std::string importFilter;
    std::string exportFilter;
    std::string displayName;
    bool downgraded = false; // written in a newer format than it came in
    // Why a document read in this format is not written back at all ("" when it is).
    std::string refusal;

    // The formats we take from LibreOffice; empty exportFilter for any other import filter, and
    // for one LibreOffice would write back damaged (then `refusal` says why).
    static OfficeFormat forImportFilter(const std::string& filter, const std::string& displayName);
};

} // namespace office
