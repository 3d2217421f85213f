/*
 * String rules for OPC part names, which carry no leading slash, while folders keep their trailing
 * one. resolve() turns a relationship target into a part name relative to its source part.
 * relativeTarget() goes the other way for writing targets, and relsOf() names the relationships
 * part of a part or of the package. lower() changes ASCII letters only.
 */
#include "PartName.h"

#include <vector>

namespace engine {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only a '%' followed by two hex digits is decoded ("a%20b" gives "a b"); any other '%' is kept.
std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

std::string PartName::lower(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string PartName::folder(std::string_view name)
{
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

std::string PartName::relsOf(std::string_view name)
{
    // An empty name stands for the package; "word/document.xml" gives
    // "word/_rels/document.xml.rels".
    if (name.empty())
        return "_rels/.rels";
    const auto slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return folder(name) + "_rels/" + std::string(base) + ".rels";
}

std::optional<std::string> PartName::resolve(std::string_view source, std::string_view target)
{
    // The target is cut at the first '#' or '?'. A leading '/' makes it absolute from the package
    // root; otherwise it is joined to the source's folder. Decoding comes before splitting, so an
    // encoded slash separates segments.
    std::string_view path = target.substr(0, target.find_first_of("#?"));
    std::string joined;
    if (!path.empty() && path.front() == '/')
        joined = std::string(path.substr(1));
    else
        joined = folder(source) + std::string(path);
    joined = percentDecode(joined);

    // For example, "word/" + "../media/a.png" gives segments word, popped, media, a.png, so
    // "media/a.png". A ".." with nothing to pop, or no segment left, gives nullopt.
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= joined.size()) {
        auto end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        const std::string segment = joined.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty())
                return std::nullopt;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& segment : segments)
        out += (out.empty() ? "" : "/") + segment;
    if (out.empty())
        return std::nullopt;
    return out;
}

std::string PartName::relativeTarget(std::string_view source, std::string_view name)
{
    const std::string from = folder(source);
    // From "word/document.xml", "word/styles.xml" becomes "styles.xml", while "word/media/a.png"
    // in a subfolder becomes "/word/media/a.png".
    if (name.substr(0, from.size()) == from && name.substr(from.size()).find('/') == std::string_view::npos)
        return std::string(name.substr(from.size()));
    std::string absolute(1, '/');
    return absolute.append(name);
}

std::string PartName::extension(std::string_view name)
{
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    // A dot before the last slash belongs to a folder, so "x.d/file" has no extension, while
    // "media/A.PNG" gives "png".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return lower(name.substr(dot + 1));
}

} // namespace engine
