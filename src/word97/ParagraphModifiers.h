#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace word97 {

// The style index and direct property modifiers (GrpPrlAndIstd) of the paragraph whose mark is
// the byte at `fc` of the main stream, as the paragraph formatting pages (found through the bin
// table PlcfBtePapx) keep them; empty when it has none (the default style), nullopt when the
// table or the page cannot be read.
std::optional<std::string> paragraphModifiers(std::string_view binTable, std::string_view mainStream, std::uint64_t fc);

} // namespace word97
