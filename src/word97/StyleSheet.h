#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace word97 {

// The paragraph styles of the style sheet (STSH): for each style index, the style it is based
// on and the paragraph property modifiers it adds.
class StyleSheet {
public:
    static constexpr std::uint16_t noStyle = 0x0FFF;

    // nullopt when `stsh` is not a readable style sheet.
    static std::optional<StyleSheet> parse(std::string_view stsh);

    // The modifiers of style `istd` and of every style it is based on, nearest first; nullopt for
    // a chain of bases that does not end or leads to a style the sheet does not hold. A paragraph
    // naming a style the sheet does not hold has the first one, Normal, as readers take it.
    std::optional<std::vector<std::string>> paragraphModifiers(std::uint16_t istd) const;

private:
    struct Style {
        bool present = false;
        std::uint16_t base = noStyle;
        std::string modifiers; // paragraph styles only
    };
    std::vector<Style> m_styles;
};

} // namespace word97
