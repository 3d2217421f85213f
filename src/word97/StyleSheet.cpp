#include "StyleSheet.h"

#include "LittleEndian.h"

namespace word97 {

namespace {

constexpr std::uint16_t paragraphStyle = 1;

} // namespace

std::optional<StyleSheet> StyleSheet::parse(std::string_view stsh)
{
    if (stsh.size() < 2)
        return std::nullopt;
    const std::size_t headerSize = le16(stsh, 0);
    if (headerSize < 4 || 2 + headerSize > stsh.size())
        return std::nullopt;
    const std::size_t count = le16(stsh, 2), baseSize = le16(stsh, 4);
    if (baseSize < 10)
        return std::nullopt;
    StyleSheet sheet;
    std::size_t at = 2 + headerSize;
    for (std::size_t istd = 0; istd < count; ++istd) {
        if (at + 2 > stsh.size())
            return std::nullopt;
        const std::size_t size = le16(stsh, at);
        at += 2;
        if (at + size > stsh.size())
            return std::nullopt;
        const std::string_view std = stsh.substr(at, size);
        at += size;
        Style style;
        if (!std.empty()) {
            if (std.size() < baseSize + 2)
                return std::nullopt;
            style.present = true;
            const std::uint16_t kindAndBase = le16(std, 2);
            style.base = static_cast<std::uint16_t>(kindAndBase >> 4);
            // After the fixed part, the name (a count, the characters, a terminator), then the
            // paragraph style's first formatting block: its size, its style index, its modifiers.
            const std::size_t nameAt = baseSize;
            const std::size_t upxAt = nameAt + 2 + 2 * static_cast<std::size_t>(le16(std, nameAt)) + 2;
            if ((kindAndBase & 0x0F) == paragraphStyle) {
                if (upxAt + 2 > std.size())
                    return std::nullopt;
                const std::size_t upxSize = le16(std, upxAt);
                if (upxSize < 2 || upxAt + 2 + upxSize > std.size())
                    return std::nullopt;
                style.modifiers = std::string(std.substr(upxAt + 4, upxSize - 2));
            }
        }
        sheet.m_styles.push_back(std::move(style));
    }
    return sheet;
}

std::optional<std::vector<std::string>> StyleSheet::paragraphModifiers(std::uint16_t istd) const
{
    std::vector<std::string> chain;
    if (istd >= m_styles.size() || !m_styles[istd].present)
        istd = 0;
    while (istd != noStyle) {
        if (istd >= m_styles.size() || !m_styles[istd].present || chain.size() > m_styles.size())
            return std::nullopt;
        chain.push_back(m_styles[istd].modifiers);
        istd = m_styles[istd].base;
    }
    return chain;
}

} // namespace word97
