#pragma once

// How many header (or footer) stories were emptied, by the pages they serve: a section's first
// page, its even pages, and its default ones (odd, or all). Through LibreOffice a page style's
// texts are one story, counted as default unless only its first page's own was emptied.
struct EmptiedTypes {
    // The pages a story serves, numbered as Selection.HeaderFooter.Index numbers them.
    enum class Slot { Primary = 1, First = 2, Even = 3 };

    int first = 0;
    int even = 0;
    int primary = 0; // "default"

    // Counts one story; a value outside the slots (a document that cannot tell) counts nowhere.
    void count(Slot slot)
    {
        if (slot == Slot::First)
            ++first;
        else if (slot == Slot::Even)
            ++even;
        else if (slot == Slot::Primary)
            ++primary;
    }
    friend bool operator==(const EmptiedTypes&, const EmptiedTypes&) = default;
};
