/*
 * Turns an OdfSample description into OpenDocument text XML, either as one flat document or as a
 * zip package holding content, styles, meta, optional settings, a picture and a manifest. Helpers
 * in the anonymous namespace each write one section: namespaces, common or automatic styles, the
 * single page layout, master pages, body and settings. stylesXml, contentXml and flatXml join
 * these sections in the order the format places its elements. setBand edits the description in
 * place and keeps each master page's bands in schema order, so a sample can also describe an
 * edited file.
 */
#include "OdfSample.h"

#include "FileBytes.h"
#include "ZipFile.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Every root element gets all of these declarations, so any prefix a band or style uses, "loext"
// included, resolves in whichever part it lands.
const char kNamespaces[] = " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                           " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                           " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
                           " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
                           " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                           " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                           " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
                           " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
                           " xmlns:loext=\"urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0\"";

std::string mimetypeOf(const OdfSample& sample)
{
    // The same string goes into the "mimetype" entry, the manifest's root entry and the flat
    // root's office:mimetype, so all three always agree.
    return sample.templateText ? "application/vnd.oasis.opendocument.text-template"
                               : "application/vnd.oasis.opendocument.text";
}

std::string styleElements(const OdfSample& sample, bool automatic)
{
    std::string out;
    for (const OdfSample::Style& style : sample.styles) {
        // Each document calls this once with false, for common styles, and once with true, for
        // automatic styles, so each style is written in exactly one place.
        if (style.automatic != automatic)
            continue;
        out += "<style:style style:name=\"" + style.name + "\" style:family=\"" + style.family + "\"";
        if (!style.parent.empty())
            out += " style:parent-style-name=\"" + style.parent + "\"";
        // The flag, not the name, decides: with hasMasterPage set and masterPage empty the
        // attribute is still written, holding "".
        if (style.hasMasterPage)
            out += " style:master-page-name=\"" + style.masterPage + "\"";
        out += ">";
        // fo:break-before makes each paragraph in this style start a new page while keeping the
        // current master page.
        if (style.pageBreak)
            out += "<style:paragraph-properties fo:break-before=\"page\"/>";
        out += "<style:text-properties fo:font-size=\"12pt\"/></style:style>\n";
    }
    return out;
}

std::string commonStyles(const OdfSample& sample)
{
    return "<office:styles>\n<style:default-style style:family=\"paragraph\"/>\n"
           "<style:style style:name=\"Header\" style:family=\"paragraph\"/>\n"
           "<style:style style:name=\"Footer\" style:family=\"paragraph\"/>\n"
        + styleElements(sample, false) + "</office:styles>\n";
}

std::string pageLayouts()
{
    // Only the layout "pm1" is ever written, at A4 size, and every master page refers to it.
    return "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21cm\" "
           "fo:page-height=\"29.7cm\"/><style:header-style><style:header-footer-properties "
           "fo:min-height=\"0cm\"/></style:header-style><style:footer-style/></style:page-layout>\n";
}

std::string masterStyles(const OdfSample& sample)
{
    std::string out = "<office:master-styles>\n";
    for (const OdfSample::MasterPage& page : sample.masterPages) {
        out += "<style:master-page style:name=\"" + page.name + "\" style:page-layout-name=\"pm1\"";
        if (!page.next.empty())
            out += " style:next-style-name=\"" + page.next + "\"";
        out += ">";
        for (const OdfSample::Band& band : page.bands) {
            const std::string name = band.prefix + ":" + band.element;
            // A hidden band keeps its content; only style:display is added.
            out += "<" + name + (band.hidden ? " style:display=\"false\"" : "");
            // Empty content gives a self-closing element, so the band still exists on the master
            // page with nothing in it.
            out += band.content.empty() ? "/>" : ">" + band.content + "</" + name + ">";
        }
        out += "</style:master-page>\n";
    }
    return out + "</office:master-styles>\n";
}

std::string bodyOf(const OdfSample& sample)
{
    return "<office:body><office:text>" + sample.body + "</office:text></office:body>\n";
}

std::string settingsItems(const OdfSample& sample)
{
    // The settings string is inserted as it stands, inside the "ooo:configuration-settings" set.
    return "<config:config-item-set config:name=\"ooo:configuration-settings\">" + sample.settings
        + "</config:config-item-set>";
}

} // namespace

std::string OdfSample::paragraph(const std::string& text, const std::string& style)
{
    return "<text:p text:style-name=\"" + style + "\">" + text + "</text:p>";
}

std::string OdfSample::emptyParagraph(const std::string& style)
{
    return "<text:p text:style-name=\"" + style + "\"/>";
}

std::string OdfSample::stylesXml() const
{
    // The package's styles.xml holds the common styles, the page layout and the master pages, with
    // no body.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") + kNamespaces
        + " office:version=\"1.3\">\n" + commonStyles(*this) + "<office:automatic-styles>\n" + pageLayouts()
        + "</office:automatic-styles>\n" + masterStyles(*this) + "</office:document-styles>\n";
}

std::string OdfSample::contentXml() const
{
    // content.xml holds only the automatic paragraph styles and the body; the page layout stays in
    // styles.xml.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content") + kNamespaces
        + " office:version=\"1.3\">\n<office:automatic-styles>\n" + styleElements(*this, true)
        + "</office:automatic-styles>\n" + bodyOf(*this) + "</office:document-content>\n";
}

std::string OdfSample::flatXml() const
{
    std::string out = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document") + kNamespaces
        + " office:version=\"1.3\" office:mimetype=\"" + mimetypeOf(*this) + "\">\n";
    // office:settings is written only when there are settings; otherwise the element is left out
    // entirely.
    if (!settings.empty())
        out += "<office:settings>" + settingsItems(*this) + "</office:settings>\n";
    // The flat order is common styles, then automatic styles (layout first, then automatic
    // paragraph styles), master styles and body, which merges the two package parts into one.
    return out + commonStyles(*this) + "<office:automatic-styles>\n" + pageLayouts() + styleElements(*this, true)
        + "</office:automatic-styles>\n" + masterStyles(*this) + bodyOf(*this) + "</office:document>\n";
}

void OdfSample::writePackage(const std::string& path) const
{
    std::string manifest = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                           "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                           "manifest:version=\"1.3\">\n <manifest:file-entry manifest:full-path=\"/\" "
                           "manifest:media-type=\""
        + mimetypeOf(*this)
        + "\"/>\n <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">";
    // Only the manifest changes here; contentXml below writes content.xml the same way either way.
    if (encrypted)
        manifest += "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
                    "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" "
                    "manifest:initialisation-vector=\"AAAA\"/></manifest:encryption-data>";
    manifest += "</manifest:file-entry>\n";
    // settings.xml is listed only when settings is non-empty, matching the entry added at 304.
    for (const char* entry : { "styles.xml", "meta.xml", "settings.xml" })
        if (std::string(entry) != "settings.xml" || !settings.empty())
            manifest += std::string(" <manifest:file-entry manifest:full-path=\"") + entry
                + "\" manifest:media-type=\"text/xml\"/>\n";
    manifest += " <manifest:file-entry manifest:full-path=\"Pictures/logo.png\" manifest:media-type=\"image/png\"/>\n"
                "</manifest:manifest>\n";
    // mimetype is the package's first entry, followed by the XML parts the manifest lists.
    std::vector<ZipFile::Entry> entries { { "mimetype", mimetypeOf(*this), true },
        { "content.xml", contentXml(), false }, { "styles.xml", stylesXml(), false },
        { "meta.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta") + kNamespaces
                + "><office:meta/></office:document-meta>\n",
            false } };
    if (!settings.empty())
        entries.push_back({ "settings.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-settings") + kNamespaces
                + "><office:settings>" + settingsItems(*this) + "</office:settings></office:document-settings>\n",
            false });
    // The picture entry is 3000 bytes of 'p', listed in the manifest at 296.
    entries.push_back({ "Pictures/logo.png", std::string(3000, 'p'), true });
    // The manifest is added last, after every entry it names.
    entries.push_back({ "META-INF/manifest.xml", manifest, false });
    ZipFile::write(path, entries);
}

void OdfSample::writeFlat(const std::string& path) const
{
    FileBytes::write(path, flatXml());
}

void OdfSample::setBand(const std::string& page, const std::string& element, const std::string& content)
{
    // Schema order: header bands before footer bands, each group ordered default, left, then first
    // page.
    static const std::vector<std::string> order { "header", "header-left", "header-first", "footer", "footer-left",
        "footer-first" };
    // A name missing from the order ranks as order.size(), after every known element.
    const auto rank
        = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    for (MasterPage& master : masterPages) {
        if (master.name != page)
            continue;
        auto at = master.bands.begin();
        // The scan stops at the first band that ranks later. Example: bands header, footer and
        // element "header-first" (rank 2): header (0) is passed, footer (3) stops the scan, and
        // the result is header, header-first, footer.
        for (; at != master.bands.end() && rank(at->element) <= rank(element); ++at) {
            if (at->element == element) {
                // Replacing changes only the content, so an existing band keeps its hidden flag
                // and prefix.
                at->content = content;
                return;
            }
        }
        // A new band gets the defaults: shown, with prefix "style".
        master.bands.insert(at, Band { element, content });
        return;
    }
    // Only the first master page with this name is edited; if none matches, nothing changes and
    // this throws.
    throw std::runtime_error("no master page " + page);
}

OdfSample OdfSample::letter()
{
    OdfSample sample;
    // Both footer paragraphs use the "Footer" style, so the footer holds two paragraphs, the first
    // with page-number and page-count fields.
    const std::string footer = paragraph("Page <text:page-number text:select-page=\"current\">1</text:page-number> of "
                                         "<text:page-count>2</text:page-count>",
                                   "Footer")
        + paragraph("FOOTNOTE", "Footer");
    // Landscape names itself as its next style, so the pages that follow it stay Landscape.
    sample.masterPages = {
        { "Standard", "",
            { { "header", paragraph("HEADODD") }, { "header-left", paragraph("HEADEVEN") }, { "footer", footer } } },
        { "Landscape", "Landscape",
            { { "header", paragraph("LANDHEAD") }, { "footer", paragraph("LANDFOOT", "Footer") } } },
    };
    // P2 sets master page Landscape, which makes BODYTHREE start a Landscape page; both styles are
    // automatic, so they go into content.xml.
    sample.styles = { { "P1", "Standard", "", false }, { "P2", "Standard", "Landscape", true } };
    sample.body = "<text:sequence-decls/><text:p text:style-name=\"P1\">BODYONE</text:p>"
                  "<text:p text:style-name=\"P1\">BODYTWO</text:p><text:p text:style-name=\"P2\">BODYTHREE</text:p>";
    return sample;
}
