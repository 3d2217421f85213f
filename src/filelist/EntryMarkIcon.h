#pragma once

#include "EntryMark.h"

#include <QIcon>

// The small picture beside a marked entry: a green tick for done, a red cross for failed,
// an amber bar for skipped; drawn at 16 and 32 pixels, so it stays sharp on dense screens.
// The null icon for no mark.
QIcon EntryMarkIcon(EntryMark::Kind kind);
