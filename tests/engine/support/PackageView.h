#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// A reader's view of a saved package, worked out with libzip and pugixml directly (by local
// names, without the engine's model): which story each section slot shows, what the stories
// hold, and whether content types and relationships are consistent.
class PackageView {
public:
    // `strict` also demands a zip whose local and central headers agree. Throws std::runtime_error.
    explicit PackageView(const std::string& path, bool strict = true);

    bool has(const std::string& part) const;
    const std::string& bytes(const std::string& part) const;
    std::vector<std::string> parts() const;
    std::string mainPart() const { return m_main; }

    int sections() const;
    bool evenAndOdd() const;
    bool titlePg(int section) const;
    // The part section `section` shows for kind 'H'/'F' and type "first"/"default"/"even",
    // following inheritance from earlier sections; nullopt if none.
    std::optional<std::string> storyPart(int section, char kind, const std::string& type) const;
    // The w:t text of that story, "" if none.
    std::string storyText(int section, char kind, const std::string& type) const;
    // True if the story holds one paragraph with nothing in it (or there is no story).
    bool storyBlank(int section, char kind, const std::string& type) const;

    // Problems a strict reader would report: Overrides naming missing parts, relationships
    // pointing at missing parts, parts without a content type, unparsable XML.
    std::vector<std::string> problems() const;

    static std::string textOf(const std::string& xml);

private:
    std::map<std::string, std::string> m_parts;
    std::vector<std::string> m_order;
    std::string m_main;
};
