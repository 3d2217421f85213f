#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace word97 {

// Walks a list of property modifiers (a grpprl): `visit` gets each one's code and operand and
// where it starts in the list. False when the list cannot be read to its end.
bool forEachModifier(std::string_view grpprl,
    const std::function<void(std::uint16_t sprm, std::string_view operand, std::size_t at)>& visit);

} // namespace word97
