#include "PropertyModifiers.h"

#include "LittleEndian.h"

#include <optional>

namespace word97 {

namespace {

// The operand size a modifier's code spells; nullopt for the two whose size is spelled otherwise.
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
        if (sprm == 0xD608 || sprm == 0xC615 || rest.empty())
            return std::nullopt;
        return 1 + static_cast<unsigned char>(rest[0]);
    }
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
