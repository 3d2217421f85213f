/*
 * Fixed step numbers for the removal run's error reports. Each field names one checkpoint of the
 * run, roughly in the order the run reaches them, and kRunSteps gives each a number.
 */
#pragma once

// The step numbers "Start Removing" reports, so that "step N in ...PushButton7_Click" leads to
// the call that failed.
struct RunSteps {
    // Put before the step number in a report, giving "step N in" this label.
    const char* label;
    int runInProgress, markRunInProgress;
    int anyDocuments, outputFolderExists, wordNotOpen, somethingToRemove;
    int countDocuments, nextDocument, progressValue, progressText, letEventsRun, busyPointer;
    int headersChosen, clearHeaders, footersToo, saveToFolderChosen, resultInFolder, saveBesideOriginalChosen,
        resultOverOriginal;
    int footersChosen, clearFooters, busyPointerAgain;
    int pointerBack, progressValueReset, progressTextReset, sayDone;
    int sayNothingToRemove, sayNoFolder, sayNoFiles;
    int markRunOver;
};

// Numbers rise by two from 100 to 160, but 144 is never given: busyPointerAgain is 142 and
// pointerBack is 146. A report is matched to its call by these exact numbers, so renumbering a
// field makes a report point at a different call.
inline constexpr RunSteps kRunSteps {
    .label = "Halvexa2021/08/31.Form1.PushButton7_Click",
    .runInProgress = 100,
    .markRunInProgress = 102,
    .anyDocuments = 104,
    .outputFolderExists = 106,
    .wordNotOpen = 108,
    .somethingToRemove = 110,
    .countDocuments = 112,
    .nextDocument = 114,
    .progressValue = 116,
    .progressText = 118,
    .letEventsRun = 120,
    .busyPointer = 122,
    .headersChosen = 124,
    .clearHeaders = 126,
    .footersToo = 128,
    .saveToFolderChosen = 130,
    .resultInFolder = 132,
    .saveBesideOriginalChosen = 134,
    .resultOverOriginal = 136,
    .footersChosen = 138,
    .clearFooters = 140,
    .busyPointerAgain = 142,
    .pointerBack = 146,
    .progressValueReset = 148,
    .progressTextReset = 150,
    .sayDone = 152,
    .sayNothingToRemove = 154,
    .sayNoFolder = 156,
    .sayNoFiles = 158,
    .markRunOver = 160,
};
