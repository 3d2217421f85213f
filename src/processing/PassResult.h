#pragma once

#include "EmptiedTypes.h"
#include "ReasonCode.h"

#include <QString>

// What one removal pass did with its document, for the batch run to decide what follows.
struct PassResult {
    bool saved = false; // the result was written completely to outputPath
    bool held = false; // the result is held, unwritten, for the next pass to open as outputPath
    QString outputPath;
    QString failure; // the first thing that went wrong, as reported; empty when nothing did
    ReasonCode failureReason = ReasonCode::None; // the same as a word that stays
    int storiesEmptied = 0; // stories of the pass's kind emptied in what was saved
    EmptiedTypes emptiedTypes {}; // the same, by the pages they serve (where the document tells)
};
