#pragma once

#include "TempDir.h"

#include <string>
#include <vector>

// What LibreOffice lays out on each page, as text: documents converted to PDF by a LibreOffice
// of the folder's own (its profile inside it), then read back by pdftotext.
class RenderedPages {
public:
    // Whether soffice and pdftotext are installed.
    static bool available();
    // The text of each page of every document, converted in one LibreOffice run; throws
    // std::runtime_error when a conversion fails.
    static std::vector<std::vector<std::string>> of(const TempDir& dir, const std::vector<std::string>& documents);
};
