#pragma once

#include <map>
#include <string>
#include <vector>

// Writes small but complete WordprocessingML packages for tests: sections with given header and
// footer references, stories of any block XML (written with the usual w:, r:, v:, wp:, a:, mc:
// prefixes), images, settings, macros, signatures, Strict namespaces or unusual prefixes.
class DocxBuilder {
public:
    struct Ref {
        char kind; // 'H' header, 'F' footer
        std::string type; // "first", "default", "even"
        std::string id; // r:id in the main part
    };
    struct Section {
        std::vector<Ref> refs;
        bool titlePg = false;
        std::string wrapper; // "", "sdt" or "customXml": the section's break paragraph sits inside it
        int pages = 1; // pages of body text (page breaks) in the section
        std::string extra; // more XML inside the sectPr, before pgSz
    };

    DocxBuilder();
    DocxBuilder& strict();
    DocxBuilder& prefixes(const std::string& w, const std::string& r);
    DocxBuilder& macroEnabled();
    DocxBuilder& signedPackage();
    DocxBuilder& evenAndOdd();
    DocxBuilder& settings(const std::string& xml);
    DocxBuilder& section(const Section& section);

    // A header ('H') or footer ('F') part holding `blocks`; returns its r:id in the main part.
    std::string story(char kind, const std::string& blocks);
    // A story of one paragraph of `text` (styled "Header"/"Footer").
    std::string text(char kind, const std::string& text);
    // Another main-part relationship to the part behind `id`.
    std::string alias(const std::string& id);
    // Relates the story behind `id` to media `name` (a PNG); returns the story's r:id for it.
    std::string image(const std::string& id, const std::string& name);
    // Shows media `name` in the body too.
    DocxBuilder& bodyImage(const std::string& name);

    std::string partOf(const std::string& id) const;
    void write(const std::string& path) const;

    static Section sectionWith(std::vector<Ref> refs, bool titlePg = false);
    static std::string paragraph(const std::string& text);
    static const std::string& png();

private:
    struct Story {
        char kind;
        std::string part;
        std::string blocks;
        std::vector<std::pair<std::string, std::string>> rels; // id, target
    };
    std::string wrap(const std::string& xml) const;
    std::string documentXml() const;
    std::string sectPr(const Section& section) const;

    bool m_strict = false;
    bool m_macros = false;
    bool m_signed = false;
    bool m_evenAndOdd = false;
    std::string m_w = "w";
    std::string m_r = "r";
    std::string m_settings;
    std::vector<Section> m_sections;
    std::vector<Story> m_stories;
    std::map<std::string, std::string> m_mainRels; // id -> target
    std::vector<std::string> m_bodyImages;
    std::map<std::string, int> m_counters;
};
