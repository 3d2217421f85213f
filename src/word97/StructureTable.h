#pragma once

#include <cstddef>
#include <cstdint>

namespace word97 {

// What removing characters from the header document means for each structure the file
// information block locates (by its index among the offset/size pairs).
struct Structure {
    enum class Kind {
        Independent, // holds no character position that removal moves
        HeaderStories, // the header document's story boundaries
        HeaderFields, // field characters in the header document: those removed go
        HeaderShapes, // shapes anchored in the header document: those in removed text go
        HeaderTextBoxStories, // the header text box document's story boundaries
        HeaderTextBoxFields, // field characters in the header text box document: those removed go
        HeaderTextBoxBreaks, // where header text box stories break across linked boxes
        Marks, // positions over all parts (bookmarks): moved, never dropped
        Ranges, // ranges over all parts (proofing, list caches): moved, emptied ones dropped
        OleControls, // OLE controls, each naming a field by its part: none may be in the header document
        PieceTable,
        Unknown, // not understood: refuse when present
    };
    Kind kind = Kind::Unknown;
    std::size_t dataSize = 0; // bytes per element of a PLC
    const char* name = "";
};

// How the structure at `index` is treated; Unknown past the known pairs.
Structure structureAt(std::size_t index);

} // namespace word97
