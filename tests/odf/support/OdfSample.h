#pragma once

#include <string>
#include <vector>

// A small OpenDocument text written by the tests: master pages with their header and footer
// elements, paragraph styles and body paragraphs. The same description gives a package (.odt,
// written with libzip, "mimetype" first and stored) or a flat document (.fodt); a description
// with other band contents gives what an edit of those bands alone must produce, byte for byte.
struct OdfSample {
    struct Band {
        std::string element; // "header", "header-left", "header-first", "footer"...
        std::string content; // its XML
        bool hidden = false; // style:display="false"
        std::string prefix = "style"; // "loext" for LibreOffice's own first-page element
    };
    struct MasterPage {
        std::string name;
        std::string next; // style:next-style-name, "" for none
        std::vector<Band> bands; // in schema order
    };
    struct Style {
        std::string name;
        std::string parent;
        std::string masterPage; // style:master-page-name
        bool hasMasterPage = false;
        bool automatic = true; // in content.xml's automatic styles, else styles.xml's common styles
        std::string family = "paragraph";
        bool pageBreak = false; // fo:break-before="page"
    };

    std::vector<MasterPage> masterPages;
    std::vector<Style> styles;
    std::string body; // office:text's content
    std::string settings; // settings.xml's config items, "" for none
    bool encrypted = false; // the manifest carries encryption data for content.xml
    bool templateText = false; // an .ott

    std::string stylesXml() const;
    std::string contentXml() const;
    std::string flatXml() const;
    void writePackage(const std::string& path) const;
    void writeFlat(const std::string& path) const;

    // Gives master page `page` the band `element` holding `content`: the one it has, or a new one
    // where the schema puts it (header, header-left, header-first, footer...).
    void setBand(const std::string& page, const std::string& element, const std::string& content);

    // The one paragraph of a header or footer: <text:p text:style-name="Header">text</text:p>.
    static std::string paragraph(const std::string& text, const std::string& style = "Header");
    // What an emptied band holds: one empty paragraph with the style of its first one.
    static std::string emptyParagraph(const std::string& style = "Header");

    // Two master pages: "Standard" (page 1's: a header with its own left pages "HEADODD" /
    // "HEADEVEN", a footer "Page <page number> of <page count>" and a second paragraph "FOOTNOTE")
    // and "Landscape", started by the third paragraph ("LANDHEAD", "LANDFOOT").
    static OdfSample letter();
};
