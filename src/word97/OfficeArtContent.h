#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word97 {

// The drawings of a Word binary document: the drawing group (its counts and stored pictures) and
// one drawing for the main text and one for the header document. Removes shapes of the header
// drawing by identifier, with every count that describes them kept true; shape identifiers stay
// reserved, as after a deletion in Word, so none is ever given twice.
class OfficeArtContent {
public:
    // A shape placed directly in the header drawing's group: a single shape or a group of shapes.
    struct Shape {
        std::uint32_t id = 0;
        std::size_t at = 0; // where its record starts
        std::size_t size = 0; // its record's bytes, header included
        std::int32_t anchor = -1; // the index of its anchor in the header shape table
        std::uint32_t shapeCount = 0; // shapes it holds, itself included
        std::vector<std::uint32_t> pictures; // stored pictures it refers to (1-based)
        std::vector<std::uint32_t> textIds; // the text box stories it shows (lTxid)
        bool textBox = false;
    };

    // nullopt when the bytes are not drawings laid out as this can edit them.
    static std::optional<OfficeArtContent> parse(std::string_view bytes);

    // The header drawing's top-level shape with this identifier; nullptr when there is none.
    const Shape* headerShape(std::uint32_t id) const;
    const std::vector<Shape>& headerShapes() const { return m_shapes; }
    // Why the header shapes with these identifiers cannot be removed ("" when they can).
    std::string removalRefusal(const std::vector<std::uint32_t>& ids) const;
    // Removes them; removalRefusal must have allowed it.
    void remove(const std::vector<std::uint32_t>& ids);
    // Gives every text box identifier of the header drawing's shapes that shows story `from` or a
    // later one the story `shift` places earlier.
    void renumberTextIds(std::uint32_t from, std::uint32_t shift);
    // Moves each header shape's anchor, an index into the header shape table, past the entries at
    // the indices `removed` had before they left the table.
    void renumberAnchors(const std::vector<std::uint32_t>& removed);

    const std::string& bytes() const { return m_bytes; }

private:
    void reread();

    std::string m_bytes;
    std::size_t m_fdgg = 0; // the drawing group's counts record
    std::vector<std::size_t> m_pictureRecords; // each stored picture's record, in index order
    std::size_t m_drawing = 0; // the header drawing's container
    std::size_t m_fdg = 0; // its counts record
    std::size_t m_group = 0; // its top-level group
    bool m_hasRules = false; // connector or callout rules that name shapes
    std::vector<Shape> m_shapes;
    std::vector<std::size_t> m_textIdValues; // where each shape's lTxid value lies
    std::vector<std::size_t> m_anchorValues; // where each shape's anchor index lies
};

} // namespace word97
