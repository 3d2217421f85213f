#pragma once

#include <map>
#include <string>

// What replacing streams of a compound file must leave (failures reported through GoogleTest):
// `after` re-parses with our reader and with CompoundFileMap; the replaced streams, named as
// stream() names them, hold their new bytes with zeros after them in their last sector; every
// other stream keeps its bytes; and every byte of `before` that held nothing replaced is as it was:
// sector by sector, mini sector by mini sector, directory entry by entry and in the header, where
// only counts, first sectors and free DIFAT slots may change. Sectors given up are free and zero.
void expectReplaced(
    const std::string& before, const std::string& after, const std::map<std::string, std::string>& replaced);

// Debian's olefile (run with `python`, see OleFileStreams) reads `after` with no problem it did
// not find in `before`, and finds the same streams, storages' included, with the same bytes but for
// the replaced ones, which hold their new bytes; the streams at the top read as ours read them.
void expectOleFileAgrees(const std::string& python, const std::string& before, const std::string& after,
    const std::map<std::string, std::string>& replaced);
