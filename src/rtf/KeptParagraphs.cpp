/*
 * Cuts out of a header or footer's RTF content the paragraphs that print a page number. piecesOf
 * splits the content into top-level pieces, each a token or a whole group. Each piece is marked
 * for whether it ends a paragraph or belongs to a table, and for which pictures, shapes and
 * objects it holds. `of` then joins pieces up to each paragraph end and tests each paragraph with
 * BandText. A page-number paragraph is copied without its objects; a page number in a table or
 * shape sets outOfReach and returns.
 */
#include "KeptParagraphs.h"

#include "BandText.h"
#include "Tokenizer.h"

#include <vector>

namespace rtf {

namespace {

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// One top-level piece of the content: a token, or a group with everything in it.
struct Piece {
    Range range;
    bool endsParagraph = false;
    bool table = false;
    std::vector<Range> objects; // pictures, shapes and objects in it, outermost only
    // Set when a shape inside the piece holds a page number.
    bool pageNumberInShape = false;
};

bool isObject(std::string_view name)
{
    return name == "pict" || name == "shp" || name == "object" || name == "shppict" || name == "nonshppict"
        || name == "do";
}

bool isShape(std::string_view name)
{
    return name == "shp" || name == "do";
}

bool endsParagraph(const Token& token)
{
    // An escaped CR or LF is a paragraph mark, as \par is.
    if (token.kind == Token::Kind::Symbol)
        return token.name == "\r" || token.name == "\n";
    return token.is("par") || token.is("cell") || token.is("row") || token.is("nestcell") || token.is("nestrow");
}

bool isTable(const Token& token)
{
    // \itap with a positive nesting level also marks a table; \itap0 does not.
    return token.is("intbl") || token.is("trowd") || token.is("cell") || token.is("row") || token.is("nestcell")
        || token.is("nestrow") || (token.is("itap") && token.parameter > 0);
}

std::vector<Piece> piecesOf(std::string_view content)
{
    struct Frame {
        std::size_t open;
        bool awaitingName = true;
        bool starred = false;
        bool object = false; // it or a group around it is a picture, shape or object
    };
    std::vector<Piece> pieces;
    std::vector<Frame> frames;
    Tokenizer tokens(content, {});
    Token token;
    while (tokens.next(token)) {
        // A top-level token starts a new piece; tokens inside an open group add to the piece that
        // group began.
        if (frames.empty())
            pieces.push_back(Piece { { token.begin, token.end }, false, false, {}, false });
        Piece& piece = pieces.back();
        if (token.kind == Token::Kind::Open) {
            // A group inside an object is an object too, so nested pictures are not listed again.
            frames.push_back({ token.begin, true, false, !frames.empty() && frames.back().object });
            continue;
        }
        if (token.kind == Token::Kind::Close) {
            frames.pop_back();
            // The piece grows with each close it contains and ends at its outermost brace.
            piece.range.end = token.end;
            continue;
        }
        if (!frames.empty()) {
            Frame& frame = frames.back();
            if (frame.awaitingName && token.kind == Token::Kind::Symbol && token.name == "*") {
                frame.starred = true;
                continue;
            }
            const bool named = frame.awaitingName && token.kind == Token::Kind::Word;
            frame.awaitingName = false;
            // Only the outermost object is recorded, because nested frames inherit `object` as
            // true.
            if (named && !frame.object && isObject(token.name)) {
                frame.object = true;
                // Its end is known when it closes: find it by matching braces from here.
                Tokenizer inner(content, {}, frame.open);
                Token t;
                std::size_t depth = 0;
                while (inner.next(t)) {
                    if (t.kind == Token::Kind::Open)
                        ++depth;
                    else if (t.kind == Token::Kind::Close && --depth == 0)
                        break;
                }
                piece.objects.push_back({ frame.open, t.end });
                // Only shapes are searched here, because each object's range is cut from any kept
                // paragraph below.
                if (isShape(token.name)
                    && BandText::of(content.substr(frame.open, t.end - frame.open), 1252).pageNumber)
                    piece.pageNumberInShape = true;
            }
            // Tokens inside objects or \* groups neither end paragraphs nor mark tables.
            if (frame.object || frame.starred)
                continue;
        }
        piece.endsParagraph = piece.endsParagraph || endsParagraph(token);
        piece.table = piece.table || isTable(token);
    }
    return pieces;
}

} // namespace

KeptParagraphs KeptParagraphs::of(std::string_view content)
{
    KeptParagraphs kept;
    const std::vector<Piece> pieces = piecesOf(content);
    std::size_t first = 0;
    // Pieces up to and including the first one that ends a paragraph form a paragraph; the last
    // paragraph takes the rest, even without an end mark.
    while (first < pieces.size()) {
        std::size_t last = first;
        while (last + 1 < pieces.size() && !pieces[last].endsParagraph)
            ++last;
        const std::string_view paragraph
            = content.substr(pieces[first].range.begin, pieces[last].range.end - pieces[first].range.begin);
        bool table = false, inShape = false;
        for (std::size_t i = first; i <= last; ++i) {
            table = table || pieces[i].table;
            inShape = inShape || pieces[i].pageNumberInShape;
        }
        // Returns at once with outOfReach set, keeping whatever bytes were already appended.
        if (inShape) {
            kept.outOfReach = "a page number stands in a frame or text box";
            return kept;
        }
        // Code page 1252 is used only to learn pageNumber; the text itself is not used.
        if (BandText::of(paragraph, 1252).pageNumber) {
            if (table) {
                kept.outOfReach = "a page number stands in a table";
                return kept;
            }
            // Copies the paragraph and jumps over each object: a paragraph spanning [10,60) with
            // an object at [20,35) appends [10,20) and [35,60).
            std::size_t at = pieces[first].range.begin;
            for (std::size_t i = first; i <= last; ++i)
                for (const Range& object : pieces[i].objects) {
                    kept.bytes.append(content.substr(at, object.begin - at));
                    at = object.end;
                }
            kept.bytes.append(content.substr(at, pieces[last].range.end - at));
        }
        first = last + 1;
    }
    return kept;
}

} // namespace rtf
