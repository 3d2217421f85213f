#pragma once

#include <string>

// Small packages from the test builder that between them use every structure the engine edits:
// first, even and default slots, inheritance across sections, shared stories, images, Strict
// namespaces, other prefixes, macros, signatures, protection, wrapped section breaks; and packages
// laid out by hand (crafted-N.docx) that must be refused or kept byte for byte; and the RTF
// samples (rtf-N.rtf): title pages, facing pages, linked sections, \bin data; and OpenDocument texts
// (odf-N.odt, .fodt): master pages with left and first-page bands.
class SeedDocuments {
public:
    // Writes them into `folder` (which must exist) as seed-NN.docx, crafted-N.docx, rtf-N.rtf and odf-N;
    // returns how many.
    static int write(const std::string& folder);
};
