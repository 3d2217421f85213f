#pragma once

#include <optional>

// The step numbers ClearHeaderFromFile and ClearFooterFromFile report, one table for each, so
// that "step N in ...ClearFooterFromFile" leads to the call that failed. The footer's finish
// returns to the main document twice, so its later steps are numbered two higher.
struct RemovalSteps {
    // One pass of the walk over the header (footer) stories: Selection.WholeStory, then
    // Selection.HeaderFooter.Index with Selection.Delete, then NextHeaderFooter.
    struct Walk {
        int selectStory, deleteStory, nextStory;
    };

    const char* label;
    int createWord, openDocument, checkProtection, readViewType, setPrintView, seekStories;
    int allPagesChosen;
    Walk allPages;
    int firstPageOnlyChosen; // also where choosing neither page option is reported
    int setDifferentFirstPage;
    Walk firstPageOnly;
    int seekMainDocument;
    std::optional<int> seekMainDocumentAgain;
    int restoreViewType, turnAlertsOff;
    int saveToFolderChosen, outputInFolder, saveBesideOriginalChosen, outputOverOriginal;
    int saveAs, quitWord;
};

inline constexpr RemovalSteps kClearHeaderSteps {
    .label = "Halvexa2021/08/31.Word1.ClearHeaderFromFile",
    .createWord = 100,
    .openDocument = 102,
    .checkProtection = 104,
    .readViewType = 106,
    .setPrintView = 108,
    .seekStories = 110,
    .allPagesChosen = 112,
    .allPages = { .selectStory = 116, .deleteStory = 118, .nextStory = 120 },
    .firstPageOnlyChosen = 124,
    .setDifferentFirstPage = 126,
    .firstPageOnly = { .selectStory = 128, .deleteStory = 130, .nextStory = 132 },
    .seekMainDocument = 134,
    .seekMainDocumentAgain = std::nullopt,
    .restoreViewType = 136,
    .turnAlertsOff = 138,
    .saveToFolderChosen = 140,
    .outputInFolder = 142,
    .saveBesideOriginalChosen = 144,
    .outputOverOriginal = 146,
    .saveAs = 148,
    .quitWord = 150,
};

inline constexpr RemovalSteps kClearFooterSteps {
    .label = "Halvexa2021/08/31.Word1.ClearFooterFromFile",
    .createWord = 100,
    .openDocument = 102,
    .checkProtection = 104,
    .readViewType = 106,
    .setPrintView = 108,
    .seekStories = 110,
    .allPagesChosen = 112,
    .allPages = { .selectStory = 116, .deleteStory = 118, .nextStory = 120 },
    .firstPageOnlyChosen = 124,
    .setDifferentFirstPage = 126,
    .firstPageOnly = { .selectStory = 128, .deleteStory = 130, .nextStory = 132 },
    .seekMainDocument = 134,
    .seekMainDocumentAgain = 136,
    .restoreViewType = 138,
    .turnAlertsOff = 140,
    .saveToFolderChosen = 142,
    .outputInFolder = 144,
    .saveBesideOriginalChosen = 146,
    .outputOverOriginal = 148,
    .saveAs = 150,
    .quitWord = 152,
};
