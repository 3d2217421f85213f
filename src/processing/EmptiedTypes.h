#pragma once

// How many header (or footer) stories were emptied, by the pages they serve: a section's first
// page, its even pages, and its default ones (odd, or all). Through LibreOffice a page style's
// texts are one story, counted as default unless only its first page's own was emptied.
struct EmptiedTypes {
    int first = 0;
    int even = 0;
    int primary = 0; // "default"

    // Counts one story of Selection.HeaderFooter.Index `index` (1 default, 2 first, 3 even);
    // an unknown index counts nowhere.
    void count(int index)
    {
        if (index == 2)
            ++first;
        else if (index == 3)
            ++even;
        else if (index == 1)
            ++primary;
    }
    friend bool operator==(const EmptiedTypes&, const EmptiedTypes&) = default;
};
