/*
 * Parses OfficeArt drawing bytes: a drawing group container, then drawings that each follow an
 * owner byte. Only the header drawing is read in depth, for its counts record, its top-level group
 * and the shapes in it. Removal and renumbering edit the bytes in place at offsets that parse
 * recorded, then parse again so that every offset matches the edited bytes.
 */
#include "OfficeArtContent.h"

#include "LittleEndian.h"

#include <algorithm>

namespace word97 {

namespace {

constexpr std::uint16_t dggContainer = 0xF000, bstoreContainer = 0xF001, dgContainer = 0xF002, spgrContainer = 0xF003,
                        spContainer = 0xF004, solverContainer = 0xF005, fdgg = 0xF006, fbse = 0xF007, fdg = 0xF008,
                        fsp = 0xF00A, fopt = 0xF00B, clientTextbox = 0xF00D, clientAnchor = 0xF010,
                        secondaryFopt = 0xF121, tertiaryFopt = 0xF122;
constexpr std::uint16_t propertyId = 0x3FFF, blipFlag = 0x4000, complexFlag = 0x8000, textIdProperty = 0x0080;
constexpr std::uint8_t headerDrawing = 1;
constexpr std::size_t headerSize = 8;

struct Record {
    std::size_t at = 0;
    std::uint16_t type = 0;
    std::uint16_t instance = 0;
    bool container = false;
    std::size_t size = 0; // of its data

    std::size_t data() const { return at + headerSize; }
    std::size_t end() const { return at + headerSize + size; }
};

// A record header is 8 bytes: version and instance, type, then the data length. A version of 0x0F
// marks a container. The limit is checked by subtracting, so a huge length cannot wrap around and
// pass.
std::optional<Record> recordAt(std::string_view bytes, std::size_t at, std::size_t limit)
{
    if (at > limit || limit - at < headerSize)
        return std::nullopt;
    const std::uint16_t versionAndInstance = le16(bytes, at);
    Record record { at, le16(bytes, at + 2), static_cast<std::uint16_t>(versionAndInstance >> 4),
        (versionAndInstance & 0x0F) == 0x0F, le32(bytes, at + 4) };
    if (record.size > limit - at - headerSize)
        return std::nullopt;
    return record;
}

// The records a container holds, in order; nullopt when they do not fill it exactly.
std::optional<std::vector<Record>> children(std::string_view bytes, const Record& parent)
{
    std::vector<Record> found;
    for (std::size_t at = parent.data(); at < parent.end();) {
        const auto record = recordAt(bytes, at, parent.end());
        if (!record)
            return std::nullopt;
        found.push_back(*record);
        at = record->end();
    }
    return found;
}

// Reads a shape or group record for what removing it touches; false when it cannot be read.
struct Places {
    std::vector<std::size_t> textIds; // where each lTxid value lies
    std::vector<std::size_t> anchors; // where each anchor's index into the shape table lies
};

// Group records recurse, at most 64 deep, and must hold only shapes or groups, at least one. Each
// shape container counts once, its first shape record with enough data gives the id, and anchors
// are collected at every depth, though only the top one sets shape.anchor. A group takes the id of
// its first shape. The result is false when no id was found.
bool describe(std::string_view bytes, const Record& record, OfficeArtContent::Shape& shape, Places& places, int depth)
{
    if (depth > 64)
        return false;
    const auto parts = children(bytes, record);
    if (!parts)
        return false;
    if (record.type == spgrContainer) {
        for (const Record& part : *parts) {
            if (part.type != spContainer && part.type != spgrContainer)
                return false;
            if (!describe(bytes, part, shape, places, depth + 1))
                return false;
        }
        return !parts->empty();
    }
    ++shape.shapeCount;
    for (const Record& part : *parts) {
        if (part.type == fsp && part.size >= 8 && shape.id == 0)
            shape.id = le32(bytes, part.data());
        if (part.type == clientTextbox)
            shape.textBox = true;
        if (part.type == clientAnchor && part.size == 4) {
            places.anchors.push_back(part.data());
            if (depth == 0)
                shape.anchor = static_cast<std::int32_t>(le32(bytes, part.data()));
        }
        if (part.type != fopt && part.type != secondaryFopt && part.type != tertiaryFopt)
            continue;
        // `instance` counts the 6-byte property entries; complex data may follow them, so the
        // record may be longer.
        if (std::size_t { part.instance } * 6 > part.size)
            return false;
        for (std::size_t i = 0; i < part.instance; ++i) {
            const std::size_t at = part.data() + 6 * i;
            const std::uint16_t opid = le16(bytes, at);
            const std::uint32_t value = le32(bytes, at + 2);
            // A picture property without a picture holds 0.
            if ((opid & complexFlag) == 0 && (opid & blipFlag) != 0 && value != 0)
                shape.pictures.push_back(value);
            if ((opid & propertyId) == textIdProperty && (opid & complexFlag) == 0) {
                shape.textBox = true;
                shape.textIds.push_back(value);
                places.textIds.push_back(at + 2);
            }
        }
    }
    return shape.id != 0;
}

void addTo(std::string& bytes, std::size_t at, std::int64_t change)
{
    // Adds a signed change to a 32-bit value in the bytes, wrapping modulo 2^32.
    putLe32(bytes, at, static_cast<std::uint32_t>(static_cast<std::int64_t>(le32(bytes, at)) + change));
}

} // namespace

std::optional<OfficeArtContent> OfficeArtContent::parse(std::string_view bytes)
{
    OfficeArtContent content;
    content.m_bytes = std::string(bytes);
    Places places;
    const auto group = recordAt(bytes, 0, bytes.size());
    // The drawing group starts at offset 0, so no record inside it lies at 0; m_fdgg and the
    // picture records therefore use 0 to mean none.
    if (!group || group->type != dggContainer || !group->container)
        return std::nullopt;
    const auto groupParts = children(bytes, *group);
    if (!groupParts)
        return std::nullopt;
    for (const Record& part : *groupParts) {
        if (part.type == fdgg && part.size >= 16)
            content.m_fdgg = part.data();
        if (part.type != bstoreContainer)
            continue;
        const auto pictures = children(bytes, part);
        if (!pictures)
            return std::nullopt;
        for (const Record& picture : *pictures)
            content.m_pictureRecords.push_back(picture.type == fbse && picture.size >= 36 ? picture.at : 0);
    }
    if (content.m_fdgg == 0)
        return std::nullopt;

    // The drawings follow, each after a byte that says whose it is.
    for (std::size_t at = group->end(); at < bytes.size();) {
        const auto owner = static_cast<std::uint8_t>(bytes[at]);
        const auto drawing = recordAt(bytes, at + 1, bytes.size());
        if (!drawing || drawing->type != dgContainer || !drawing->container)
            return std::nullopt;
        at = drawing->end();
        if (owner != headerDrawing)
            continue;
        // A second header drawing is refused.
        if (content.m_drawing != 0)
            return std::nullopt;
        content.m_drawing = drawing->at;
        const auto parts = children(bytes, *drawing);
        if (!parts)
            return std::nullopt;
        for (const Record& part : *parts) {
            if (part.type == fdg && part.size >= 8)
                content.m_fdg = part.data();
            if (part.type == solverContainer && part.size > 0)
                content.m_hasRules = true;
            if (part.type != spgrContainer || content.m_group != 0)
                continue;
            content.m_group = part.at;
            const auto shapes = children(bytes, part);
            if (!shapes || shapes->empty())
                return std::nullopt;
            // The first is the group's own shape; those after it are what the anchors place.
            for (std::size_t i = 1; i < shapes->size(); ++i) {
                const Record& record = (*shapes)[i];
                if (record.type != spContainer && record.type != spgrContainer)
                    return std::nullopt;
                Shape shape;
                shape.at = record.at;
                shape.size = record.end() - record.at;
                if (!describe(bytes, record, shape, places, 0))
                    return std::nullopt;
                content.m_shapes.push_back(std::move(shape));
            }
        }
        if (content.m_fdg == 0 || content.m_group == 0)
            return std::nullopt;
    }
    content.m_textIdValues = std::move(places.textIds);
    content.m_anchorValues = std::move(places.anchors);
    return content;
}

const OfficeArtContent::Shape* OfficeArtContent::headerShape(std::uint32_t id) const
{
    const auto found = std::find_if(m_shapes.begin(), m_shapes.end(), [id](const Shape& s) { return s.id == id; });
    return found == m_shapes.end() ? nullptr : &*found;
}

std::string OfficeArtContent::removalRefusal(const std::vector<std::uint32_t>& ids) const
{
    if (ids.empty())
        return {};
    if (m_hasRules)
        return "shapes in the headers and footers are joined by connector or callout rules";
    std::vector<std::uint32_t> references(m_pictureRecords.size(), 0);
    for (const std::uint32_t id : ids) {
        const Shape* shape = headerShape(id);
        if (!shape)
            return "a shape anchored in a header or footer is missing from the header drawing";
        if (std::count(ids.begin(), ids.end(), id) > 1)
            return "two anchors in the headers and footers place the same shape";
        for (const std::uint32_t picture : shape->pictures) {
            // Picture numbers are 1-based, and 0 or a number past the stored pictures is refused.
            if (picture == 0 || picture > m_pictureRecords.size() || m_pictureRecords[picture - 1] == 0)
                return "a shape in a header or footer refers to a picture the document does not store";
            ++references[picture - 1];
        }
    }
    // Each picture record's data holds, 24 bytes in, the 32-bit count that remove lowers once for
    // each use.
    for (std::size_t i = 0; i < references.size(); ++i)
        if (references[i] > le32(m_bytes, m_pictureRecords[i] + headerSize + 24))
            return "a picture in a header or footer is used more often than the document counts";
    return {};
}

// The Shape pointers remain valid until reread, since m_shapes does not change before then. Each
// picture's use count and the shape counts of the drawing and the drawing group drop by the shapes
// removed, nested ones included.
void OfficeArtContent::remove(const std::vector<std::uint32_t>& ids)
{
    if (ids.empty())
        return;
    std::vector<const Shape*> removed;
    std::uint32_t shapeCount = 0;
    for (const std::uint32_t id : ids) {
        removed.push_back(headerShape(id));
        shapeCount += removed.back()->shapeCount;
        for (const std::uint32_t picture : removed.back()->pictures)
            addTo(m_bytes, m_pictureRecords[picture - 1] + headerSize + 24, -1);
    }
    addTo(m_bytes, m_fdg, -static_cast<std::int64_t>(shapeCount));
    addTo(m_bytes, m_fdgg + 8, -static_cast<std::int64_t>(shapeCount));
    // From the last, so that each record still lies where it was found.
    std::sort(removed.begin(), removed.end(), [](const Shape* a, const Shape* b) { return a->at > b->at; });
    for (const Shape* shape : removed) {
        // The size fields of the group and of the header drawing, 4 bytes into each header, shrink
        // by the whole record.
        addTo(m_bytes, m_group + 4, -static_cast<std::int64_t>(shape->size));
        addTo(m_bytes, m_drawing + 4, -static_cast<std::int64_t>(shape->size));
        m_bytes.erase(shape->at, shape->size);
    }
    reread();
}

void OfficeArtContent::renumberTextIds(std::uint32_t from, std::uint32_t shift)
{
    for (const std::size_t at : m_textIdValues) {
        const std::uint32_t value = le32(m_bytes, at);
        // The story is the high 16 bits; for example, with `from` 3 and `shift` 2, 0x00050000
        // becomes 0x00030000, and the low bits stay.
        if ((value >> 16) >= from)
            putLe32(m_bytes, at, value - (shift << 16));
    }
    reread();
}

void OfficeArtContent::renumberAnchors(const std::vector<std::uint32_t>& removed)
{
    for (const std::size_t at : m_anchorValues) {
        const auto index = static_cast<std::int32_t>(le32(m_bytes, at));
        // Negative anchors place nothing and stay as they are.
        if (index < 0)
            continue;
        // Each index drops by the number of removed indices below it; for example, with {1, 4}
        // removed, 5 becomes 3.
        const auto before = std::count_if(
            removed.begin(), removed.end(), [index](std::uint32_t r) { return r < static_cast<std::uint32_t>(index); });
        putLe32(m_bytes, at, static_cast<std::uint32_t>(index - before));
    }
    reread();
}

void OfficeArtContent::reread()
{
    // Whole records went and their containers shrank with them, so the bytes read as before; were
    // they not to, nothing more may be removed.
    if (auto again = parse(m_bytes))
        *this = std::move(*again);
    else
        m_shapes.clear();
}

} // namespace word97
