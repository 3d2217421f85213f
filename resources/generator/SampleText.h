#pragma once

class SampleDocument;

// The body text of the sample documents: invented, plain prose about a small harbour.
namespace SampleText {
// Chapters first to first + count - 1 (1 to 10), each on a page of its own.
void chapters(SampleDocument& document, int first, int count);
// A letter of three pages.
void letter(SampleDocument& document);
}
