#pragma once

#include "Fib.h"
#include "OleFileStreams.h"
#include "PieceTable.h"

#include <optional>
#include <string>
#include <string_view>

// The parts and structures of a Word 97 file as another reader's streams hold them, for
// comparing a result with its original part by part.
class WordParts {
public:
    // nullopt when the streams are not a readable Word 97 document.
    static std::optional<WordParts> of(const OleFileStreams& file);

    std::uint32_t count(word97::Fib::Part part) const { return m_fib.count(part); }
    std::u16string text(word97::Fib::Part part) const;
    // The bytes of the structure the pair at `index` locates.
    std::string_view structure(std::size_t index) const;

private:
    WordParts(word97::Fib fib, std::string main, std::string table, word97::PieceTable pieces);

    word97::Fib m_fib;
    std::string m_main;
    std::string m_table;
    word97::PieceTable m_pieces;
};
