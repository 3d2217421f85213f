/*
 * A fixed table of 183 entries, each a kind, a number and a name, looked up by its position; the
 * trailing comments mark every tenth index. Entries of the Unknown kind sit alongside the handled
 * kinds (Independent, PieceTable, Marks, Ranges and the header kinds), so a caller can tell which
 * entries it has a rule for.
 */
#include "StructureTable.h"

#include <array>

namespace word97 {

namespace {

using K = Structure::Kind;

// Main-document-only positions count as Independent: the header document follows the main
// text and the footnotes, so removal there cannot move them. So do positions relative to another
// part (comments, endnotes, the main text boxes), and file offsets.
constexpr std::array<Structure, 183> table = { {
    { K::Independent, 0, "StshfOrig" }, // 0
    { K::Independent, 0, "Stshf" },
    { K::Independent, 0, "PlcffndRef" },
    { K::Independent, 0, "PlcffndTxt" },
    { K::Independent, 0, "PlcfandRef" },
    { K::Independent, 0, "PlcfandTxt" },
    { K::Independent, 0, "PlcfSed" },
    { K::Unknown, 0, "PlcPad" },
    { K::Unknown, 0, "PlcfPhe" },
    { K::Independent, 0, "SttbfGlsy" },
    { K::Independent, 0, "PlcfGlsy" }, // 10
    { K::HeaderStories, 0, "PlcfHdd" },
    { K::Independent, 0, "PlcfBteChpx" },
    { K::Independent, 0, "PlcfBtePapx" },
    { K::Unknown, 0, "PlcfSea" },
    { K::Independent, 0, "SttbfFfn" },
    { K::Independent, 0, "PlcfFldMom" },
    { K::HeaderFields, 2, "PlcfFldHdr" },
    { K::Independent, 0, "PlcfFldFtn" },
    { K::Independent, 0, "PlcfFldAtn" },
    { K::Unknown, 0, "PlcfFldMcr" }, // 20
    { K::Independent, 0, "SttbfBkmk" },
    { K::Marks, 4, "PlcfBkf" },
    { K::Marks, 0, "PlcfBkl" },
    { K::Independent, 0, "Cmds" },
    { K::Unknown, 0, "Unused1" },
    { K::Independent, 0, "SttbfMcr" },
    { K::Independent, 0, "PrDrvr" },
    { K::Independent, 0, "PrEnvPort" },
    { K::Independent, 0, "PrEnvLand" },
    { K::Independent, 0, "Wss" }, // 30
    { K::Independent, 0, "Dop" },
    { K::Independent, 0, "SttbfAssoc" },
    { K::PieceTable, 0, "Clx" },
    { K::Independent, 0, "PlcfPgdFtn" },
    { K::Independent, 0, "AutosaveSource" },
    { K::Independent, 0, "GrpXstAtnOwners" },
    { K::Independent, 0, "SttbfAtnBkmk" },
    { K::Unknown, 0, "Unused2" },
    { K::Unknown, 0, "Unused3" },
    { K::Independent, 0, "PlcSpaMom" }, // 40
    { K::HeaderShapes, 26, "PlcSpaHdr" },
    { K::Marks, 4, "PlcfAtnBkf" },
    { K::Marks, 0, "PlcfAtnBkl" },
    { K::Independent, 0, "Pms" },
    { K::Independent, 0, "FormFldSttbs" },
    { K::Independent, 0, "PlcfendRef" },
    { K::Independent, 0, "PlcfendTxt" },
    { K::Independent, 0, "PlcfFldEdn" },
    { K::Unknown, 0, "Unused4" },
    { K::Independent, 0, "DggInfo" }, // 50
    { K::Independent, 0, "SttbfRMark" },
    { K::Independent, 0, "SttbfCaption" },
    { K::Independent, 0, "SttbfAutoCaption" },
    { K::Independent, 0, "PlcfWkb" },
    { K::Ranges, 2, "PlcfSpl" },
    { K::Independent, 0, "PlcftxbxTxt" },
    { K::Independent, 0, "PlcfFldTxbx" },
    { K::HeaderTextBoxStories, 22, "PlcfHdrtxbxTxt" },
    { K::HeaderTextBoxFields, 2, "PlcffldHdrTxbx" },
    { K::Independent, 0, "StwUser" }, // 60
    { K::Independent, 0, "SttbTtmbd" },
    { K::Unknown, 0, "CookieData" },
    { K::Independent, 0, "PgdMotherOldOld" },
    { K::Independent, 0, "BkdMotherOldOld" },
    { K::Independent, 0, "PgdFtnOldOld" },
    { K::Independent, 0, "BkdFtnOldOld" },
    { K::Independent, 0, "PgdEdnOldOld" },
    { K::Independent, 0, "BkdEdnOldOld" },
    { K::Independent, 0, "SttbfIntlFld" },
    { K::Independent, 0, "RouteSlip" }, // 70
    { K::Independent, 0, "SttbSavedBy" },
    { K::Independent, 0, "SttbFnm" },
    { K::Independent, 0, "PlfLst" },
    { K::Independent, 0, "PlfLfo" },
    { K::Independent, 0, "PlcfTxbxBkd" },
    { K::HeaderTextBoxBreaks, 6, "PlcfTxbxHdrBkd" },
    { K::Unknown, 0, "DocUndoWord9" },
    { K::Unknown, 0, "RgbUse" },
    { K::Unknown, 0, "Usp" },
    { K::Unknown, 0, "Uskf" }, // 80
    { K::Unknown, 0, "PlcupcRgbUse" },
    { K::Unknown, 0, "PlcupcUsp" },
    { K::Independent, 0, "SttbGlsyStyle" },
    { K::Independent, 0, "Plgosl" },
    { K::OleControls, 0, "Plcocx" },
    { K::Independent, 0, "PlcfBteLvc" },
    { K::Independent, 0, "ftModified" },
    { K::Ranges, 18, "PlcfLvcPre10" },
    { K::Unknown, 0, "PlcfAsumy" },
    { K::Ranges, 2, "PlcfGram" }, // 90
    { K::Independent, 0, "SttbListNames" },
    { K::Independent, 0, "SttbfUssr" },
    { K::Independent, 0, "PlcfTch" },
    { K::Independent, 0, "RmdThreading" },
    { K::Independent, 0, "Mid" },
    { K::Independent, 0, "SttbRgtplc" },
    { K::Independent, 0, "MsoEnvelope" },
    { K::Ranges, 2, "PlcfLad" },
    { K::Independent, 0, "RgDofr" },
    { K::Independent, 0, "Plcosl" }, // 100
    { K::Unknown, 0, "PlcfCookieOld" },
    { K::Independent, 0, "PgdMotherOld" },
    { K::Independent, 0, "BkdMotherOld" },
    { K::Independent, 0, "PgdFtnOld" },
    { K::Independent, 0, "BkdFtnOld" },
    { K::Independent, 0, "PgdEdnOld" },
    { K::Independent, 0, "BkdEdnOld" },
    { K::Unknown, 0, "Unused1" },
    { K::Independent, 0, "PlcfPgp" }, // paragraph groups, reached from paragraph properties
    { K::Ranges, 20, "Plcfuim" }, // 110
    { K::Independent, 0, "PlfguidUim" },
    { K::Independent, 0, "AtrdExtra" },
    { K::Independent, 0, "Plrsid" },
    { K::Independent, 0, "SttbfBkmkFactoid" },
    { K::Marks, 6, "PlcfBkfFactoid" },
    { K::Unknown, 0, "Plcfcookie" },
    { K::Marks, 4, "PlcfBklFactoid" },
    { K::Independent, 0, "FactoidData" },
    { K::Unknown, 0, "DocUndo" },
    { K::Independent, 0, "SttbfBkmkFcc" }, // 120
    { K::Marks, 6, "PlcfBkfFcc" },
    { K::Marks, 4, "PlcfBklFcc" },
    { K::Independent, 0, "SttbfbkmkBPRepairs" },
    { K::Marks, 6, "PlcfbkfBPRepairs" },
    { K::Marks, 4, "PlcfbklBPRepairs" },
    { K::Independent, 0, "PmsNew" },
    { K::Independent, 0, "ODSO" },
    { K::Ranges, 28, "PlcfpmiOldXP" },
    { K::Ranges, 28, "PlcfpmiNewXP" },
    { K::Ranges, 28, "PlcfpmiMixedXP" }, // 130
    { K::Unknown, 0, "Unused2" },
    { K::Ranges, 2, "Plcffactoid" },
    { K::Ranges, 18, "PlcflvcOldXP" },
    { K::Ranges, 18, "PlcflvcNewXP" },
    { K::Ranges, 18, "PlcflvcMixedXP" },
    { K::Independent, 0, "Hplxsdr" },
    { K::Independent, 0, "SttbfBkmkSdt" },
    { K::Marks, 6, "PlcfBkfSdt" },
    { K::Marks, 4, "PlcfBklSdt" },
    { K::Independent, 0, "CustomXForm" }, // 140
    { K::Independent, 0, "SttbfBkmkProt" },
    { K::Marks, 6, "PlcfBkfProt" },
    { K::Marks, 4, "PlcfBklProt" },
    { K::Independent, 0, "SttbProtUser" },
    { K::Unknown, 0, "Unused" },
    { K::Ranges, 28, "PlcfpmiOld" },
    { K::Ranges, 28, "PlcfpmiOldInline" },
    { K::Ranges, 28, "PlcfpmiNew" },
    { K::Ranges, 28, "PlcfpmiNewInline" },
    { K::Ranges, 18, "PlcflvcOld" }, // 150
    { K::Ranges, 18, "PlcflvcOldInline" },
    { K::Ranges, 18, "PlcflvcNew" },
    { K::Ranges, 18, "PlcflvcNewInline" },
    { K::Independent, 0, "PgdMother" },
    { K::Independent, 0, "BkdMother" },
    { K::Unknown, 0, "AfdMother" },
    { K::Independent, 0, "PgdFtn" },
    { K::Independent, 0, "BkdFtn" },
    { K::Unknown, 0, "AfdFtn" },
    { K::Independent, 0, "PgdEdn" }, // 160
    { K::Independent, 0, "BkdEdn" },
    { K::Unknown, 0, "AfdEdn" },
    { K::Unknown, 0, "Afd" },
    { K::Unknown, 0, "Plcfmthd" },
    { K::Independent, 0, "SttbfBkmkMoveFrom" },
    { K::Marks, 6, "PlcfBkfMoveFrom" },
    { K::Marks, 4, "PlcfBklMoveFrom" },
    { K::Independent, 0, "SttbfBkmkMoveTo" },
    { K::Marks, 6, "PlcfBkfMoveTo" },
    { K::Marks, 4, "PlcfBklMoveTo" }, // 170
    { K::Unknown, 0, "Unused1" },
    { K::Unknown, 0, "Unused2" },
    { K::Unknown, 0, "Unused3" },
    { K::Independent, 0, "SttbfBkmkArto" },
    { K::Marks, 6, "PlcfBkfArto" },
    { K::Marks, 4, "PlcfBklArto" },
    { K::Independent, 0, "ArtoData" },
    { K::Unknown, 0, "Unused4" },
    { K::Unknown, 0, "Unused5" },
    { K::Unknown, 0, "Unused6" }, // 180
    { K::Independent, 0, "OssTheme" },
    { K::Independent, 0, "ColorSchemeMapping" },
} };

} // namespace

// An index past the end gives a default-constructed Structure instead of reading outside the
// table.
Structure structureAt(std::size_t index)
{
    return index < table.size() ? table[index] : Structure {};
}

} // namespace word97
