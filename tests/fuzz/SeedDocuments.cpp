/*
 * Builds the fuzz seed corpus as files in one folder: nine builder recipes, five packages
 * assembled or re-encoded by hand, eight RTF samples and three OpenDocument texts. The recipes are
 * lambdas kept in a function-local static list, and each is replayed on a fresh DocxBuilder. The
 * hand-made seeds are produced as byte strings from files in a temporary folder local to
 * craftedSeeds, so only the returned bytes leave that function. write saves the hand-made seeds
 * first, then the recipe seeds, the RTF samples and the OpenDocument files, and returns how many
 * it wrote.
 */
#include "SeedDocuments.h"

#include "CraftedCompoundFile.h"
#include "CraftedZip.h"
#include "DocxBuilder.h"
#include "FileBytes.h"
#include "OdfSample.h"
#include "RtfSamples.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <fstream>
#include <iterator>

#include <functional>
#include <vector>

namespace {

using Section = DocxBuilder::Section;

// The list is built once, on the first call. Its order fixes each seed's number, so inserting a
// recipe renumbers every later seed-NN file.
const std::vector<std::function<void(DocxBuilder&)>>& recipes()
{
    static const std::vector<std::function<void(DocxBuilder&)>> all {
        [](DocxBuilder& b) {
            b.section(DocxBuilder::sectionWith(
                { { 'H', "default", b.text('H', "H") }, { 'F', "default", b.text('F', "F") } }));
        },
        [](DocxBuilder& b) {
            Section s = DocxBuilder::sectionWith(
                { { 'H', "first", b.text('H', "first") }, { 'H', "default", b.text('H', "odd") },
                    { 'H', "even", b.text('H', "even") }, { 'F', "default", b.text('F', "F") } },
                true);
            // The empty Section gives the document a second section that defines no stories of its
            // own.
            b.evenAndOdd().section(s).section(Section {});
        },
        [](DocxBuilder& b) {
            // The same story is placed in two sections, the second time through alias, so the seed
            // holds one header story that two sections use.
            const auto shared = b.text('H', "shared");
            b.section(DocxBuilder::sectionWith({ { 'H', "default", shared } }))
                .section(DocxBuilder::sectionWith({ { 'H', "first", b.alias(shared) } }, true));
        },
        [](DocxBuilder& b) {
            const auto h = b.text('H', "logo");
            // The image is attached to the header story, and the same file name is used again in
            // the body, so one media file is referred to from two places.
            b.image(h, "logo.png");
            b.bodyImage("logo.png").section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
        },
        [](DocxBuilder& b) {
            b.strict().section(DocxBuilder::sectionWith({ { 'F', "default", b.text('F', "S") } })).section(Section {});
        },
        [](DocxBuilder& b) {
            b.prefixes("x", "q").section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "P") } }));
        },
        [](DocxBuilder& b) {
            b.macroEnabled().signedPackage().section(
                DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "M") } }));
        },
        [](DocxBuilder& b) {
            // Raw settings XML that turns on read-only document protection with enforcement.
            b.settings("<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/>")
                .section(DocxBuilder::sectionWith({ { 'F', "default", b.text('F', "R") } }));
        },
        [](DocxBuilder& b) {
            Section s = DocxBuilder::sectionWith(
                { { 'H', "default", b.story('H', "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>") } });
            // Setting wrapper to sdt gives the wrapped section break. The third section sets a
            // first-page footer only after an empty middle section.
            s.wrapper = "sdt";
            b.section(s)
                .section(Section {})
                .section(DocxBuilder::sectionWith({ { 'F', "first", b.text('F', "late") } }, true));
        },
    };
    return all;
}

} // namespace

namespace {

// ASCII XML as UTF-16LE with a byte-order mark, its declaration saying so.
std::string utf16(std::string xml)
{
    // Only the first UTF-8 declaration is rewritten. XML without one is converted all the same,
    // just without a matching declaration.
    const std::string declared = "encoding=\"UTF-8\"";
    if (const auto at = xml.find(declared); at != std::string::npos)
        xml.replace(at, declared.size(), "encoding=\"UTF-16\"");
    // Each byte is followed by a zero byte, which is the right UTF-16LE code unit only for ASCII.
    // For example, "<a/>" becomes FF FE followed by 3C 00 61 00 2F 00 3E 00, ten bytes in all.
    std::string out = "\xFF\xFE";
    for (char c : xml)
        out += std::string(1, c) + '\0';
    return out;
}

// A main part using what its streamed reading must skip or resolve: comments, CDATA, processing
// instructions, '<' and '>' in attribute values, section properties under another prefix.
std::string unusualMain(const std::string& headerId)
{
    // The decoy sectPr elements sit in a comment, in an attribute value, inside a paragraph's pPr
    // and in CDATA. Only the last sectPr, a direct child of body, carries the headerReference to
    // headerId, so a reader that stops at any decoy misses the header.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<?mso-application "
           "progid=\"Word.Document\"?><x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
           "main\" xmlns:q=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><!-- <x:sectPr/> "
           "--><x:body><x:p x:a=\"1 &lt; 2 > 0\" x:b='<x:sectPr>'><x:pPr><x:sectPr><x:pgSz x:w=\"11906\"/>"
           "</x:sectPr></x:pPr><x:r><x:t><![CDATA[</x:body> <x:sectPr/>]]></x:t></x:r></x:p><?pi ?>"
           "<x:sectPr><x:headerReference x:type=\"default\" q:id=\""
        + headerId + "\"/><x:pgSz x:w=\"11906\"/></x:sectPr></x:body></x:document>";
}

// Packages laid out by hand: an entry hidden inside another's stored bytes; ZIP64 records,
// descriptors and names outside ASCII; main part, header and relationships in UTF-16; a legacy container; a main part
// of unusual but valid syntax.
std::vector<std::string> craftedSeeds()
{
    // The intermediate .docx files are written here; only the byte strings collected in seeds are
    // returned.
    TempDir scratch;
    DocxBuilder b;
    b.section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "H") } }));
    b.write(scratch.file("base.docx"));
    auto entries = CraftedZip::entriesOf(scratch.file("base.docx"));
    const std::string inner = "<x/>";
    // outer.bin's stored data is a complete local entry for inner.bin, so the archive carries an
    // entry whose bytes lie inside another entry's bytes.
    entries.push_back({ "word/media/outer.bin", CraftedZip::local({ "word/media/inner.bin", inner }) });
    // 30 + 20 equals the fixed 30-byte zip local header plus the 20 characters of
    // word/media/inner.bin, which is where inner's data begins inside the record embedded in
    // outer.bin.
    std::vector<std::string> seeds { CraftedZip::archive(
        entries, { { "word/media/inner.bin", inner, "word/media/outer.bin", 30 + 20 } }) };

    // ZIP64 records, data descriptors and names outside ASCII (UTF-8, and code page 437 as old
    // tools wrote them) for our zip directory reader to meet mutated.
    auto named = CraftedZip::entriesOf(scratch.file("base.docx"));
    named.push_back({ "word/media/caf\x82.bin", "bytes" });
    named.push_back({ "word/media/\xC3\xA9t\xC3\xA9.bin", "bytes" });
    seeds.push_back(CraftedZip::archive(named, {}, { true, true }));

    DocxBuilder wide;
    const auto h = wide.text('H', "H");
    wide.section(DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", wide.text('F', "F") } }));
    wide.write(scratch.file("wide.docx"));
    std::vector<ZipFile::Entry> recoded;
    // Only the main part, the header's part and the main part's relationships are recoded; every
    // other entry keeps the bytes it was read with.
    for (auto& [name, data] : ZipFile::readAll(scratch.file("wide.docx"))) {
        const bool wideName
            = name == "word/document.xml" || name == wide.partOf(h) || name == "word/_rels/document.xml.rels";
        recoded.push_back({ name, wideName ? utf16(data) : data });
    }
    ZipFile::write(scratch.file("utf16.docx"), recoded);
    std::ifstream file(scratch.file("utf16.docx"), std::ios::binary);
    // The file is read back as bytes because the seed list holds package contents, not paths.
    seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

    // A legacy container whose section table is read: a Word 97 main stream and its table stream.
    seeds.push_back(CraftedCompoundFile::build({ { "WordDocument", CraftedCompoundFile::wordMainStream(3, false) },
        { "1Table", std::string(0x10, '\0') + CraftedCompoundFile::sectionTable(3) } }));

    DocxBuilder unusual;
    const auto uh = unusual.text('H', "H");
    unusual.section(DocxBuilder::sectionWith({ { 'H', "default", uh } }));
    unusual.write(scratch.file("unusual.docx"));
    std::vector<ZipFile::Entry> edited;
    for (auto& [name, data] : ZipFile::readAll(scratch.file("unusual.docx")))
        edited.push_back({ name, name == "word/document.xml" ? unusualMain(uh) : data });
    // readAll has finished before this write, so overwriting unusual.docx in place changes only
    // word/document.xml.
    ZipFile::write(scratch.file("unusual.docx"), edited);
    std::ifstream unusualFile(scratch.file("unusual.docx"), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(unusualFile), std::istreambuf_iterator<char>());
    return seeds;
}

} // namespace

// Crafted and RTF file numbers start at 1 and are not padded, while recipe seeds are padded to two
// digits.
int SeedDocuments::write(const std::string& folder)
{
    int crafted = 0;
    for (const std::string& bytes : craftedSeeds())
        CraftedZip::save(folder + "/crafted-" + std::to_string(++crafted) + ".docx", bytes);
    int n = 0;
    for (const auto& recipe : recipes()) {
        DocxBuilder b;
        recipe(b);
        const std::string number = std::to_string(++n);
        // The padding is 2 minus the number's length, floored at zero: 1 gives seed-01, 12 gives
        // seed-12, and 100 would give seed-100.
        b.write(folder + "/seed-" + std::string(2 - std::min<std::size_t>(2, number.size()), '0') + number + ".docx");
    }
    int rtf = 0;
    for (const auto& sample : { RtfSamples::singleSection, RtfSamples::titlePage, RtfSamples::facingPages,
             RtfSamples::linkedSections, RtfSamples::blankLaterTitlePage, RtfSamples::hiddenFirstPageHeader,
             RtfSamples::withoutSectd, RtfSamples::binaryData })
        FileBytes::write(folder + "/rtf-" + std::to_string(++rtf) + ".rtf", sample());
    // OpenDocument text, packaged and flat: left pages, a second page style, page numbers, and a
    // first page already set apart for headers only.
    OdfSample odf = OdfSample::letter();
    odf.writePackage(folder + "/odf-1.odt");
    odf.writeFlat(folder + "/odf-2.fodt");
    // setBand changes the sample only after odf-1 and odf-2 are written, so only odf-3 has
    // Landscape's first-page header.
    odf.setBand("Landscape", "header-first", OdfSample::paragraph("LANDFIRST"));
    odf.writePackage(folder + "/odf-3.odt");
    // With the lists as they stand, this is 9 recipes, 5 crafted seeds, 8 RTF samples and 3
    // OpenDocument files, 25 in all.
    return n + crafted + rtf + 3;
}
