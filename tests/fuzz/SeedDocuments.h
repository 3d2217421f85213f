#pragma once

#include <string>

// Small packages from the test builder that between them use every structure the engine edits:
// first, even and default slots, inheritance across sections, shared stories, images, Strict
// namespaces, other prefixes, macros, signatures, protection, wrapped section breaks; and packages
// laid out by hand (crafted-N.docx) that must be refused or kept byte for byte; and the RTF
// samples (rtf-N.rtf): title pages, facing pages, linked sections, \bin data.
class SeedDocuments {
public:
    // Writes them into `folder` (which must exist) as seed-NN.docx, crafted-N.docx and rtf-N.rtf;
    // returns how many.
    static int write(const std::string& folder);
};
