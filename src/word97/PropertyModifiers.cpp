#include "PropertyModifiers.h"

#include "LittleEndian.h"

#include <optional>

namespace word97 {

namespace {

constexpr std::uint16_t sprmPChgTabs = 0xC615, sprmTDefTable = 0xD608;

// The operand size a modifier's code spells, or its operand's own first bytes; nullopt when
// those are missing.
std::optional<std::size_t> operandSize(std::uint16_t sprm, std::string_view rest)
{
    switch (sprm >> 13) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 4:
    case 5:
        return 2;
    case 3:
        return 4;
    case 7:
        return 3;
    default:
        break;
    }
    if (sprm == sprmTDefTable) {
        // A two-byte size, one more than the bytes after it.
        if (rest.size() < 2 || le16(rest, 0) == 0)
            return std::nullopt;
        return 1 + static_cast<std::size_t>(le16(rest, 0));
    }
    if (rest.empty())
        return std::nullopt;
    const std::size_t size = static_cast<unsigned char>(rest[0]);
    if (sprm != sprmPChgTabs || size != 255)
        return 1 + size;
    // Tab stops deleted (each with its closeness) and added (each with its kind), counted.
    if (rest.size() < 2)
        return std::nullopt;
    const std::size_t deleted = static_cast<unsigned char>(rest[1]);
    const std::size_t addedAt = 2 + 4 * deleted;
    if (rest.size() <= addedAt)
        return std::nullopt;
    return addedAt + 1 + 3 * static_cast<std::size_t>(static_cast<unsigned char>(rest[addedAt]));
}

} // namespace

bool forEachModifier(std::string_view grpprl,
    const std::function<void(std::uint16_t sprm, std::string_view operand, std::size_t at)>& visit)
{
    std::size_t at = 0;
    while (grpprl.size() - at >= 2) {
        const std::uint16_t sprm = le16(grpprl, at);
        const std::string_view rest = grpprl.substr(at + 2);
        const auto size = operandSize(sprm, rest);
        if (!size || *size > rest.size())
            return false;
        visit(sprm, rest.substr(0, *size), at);
        at += 2 + *size;
    }
    // A paragraph's list may end in one byte of padding.
    return grpprl.size() - at <= 1;
}

} // namespace word97
