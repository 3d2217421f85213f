#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Part names as zip entry names (no leading '/'); OPC compares them ASCII case-insensitively.
class PartName {
public:
    static std::string lower(std::string_view name);
    // "word/" for "word/document.xml", "" for a part at the root.
    static std::string folder(std::string_view name);
    // The relationships part of `name`; the package's own for "".
    static std::string relsOf(std::string_view name);
    // The part a relationship target names, seen from `source` (a part, or "" for the package);
    // nullopt when it climbs out of the package.
    static std::optional<std::string> resolve(std::string_view source, std::string_view target);
    // A target for `name` written in the relationships of `source`.
    static std::string relativeTarget(std::string_view source, std::string_view name);
    // The extension without the dot, lower-cased.
    static std::string extension(std::string_view name);
};

} // namespace engine
