// Package-level behaviour: signatures, macros, protection, content types.
#include "Document.h"
#include "DocxBuilder.h"
#include "PackageView.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <stdexcept>

using engine::Document;
using engine::EngineError;
using engine::Protection;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// Raw [Content_Types].xml of a saved package, searched as text by the checks below.
std::string typesOf(const std::string& path)
{
    return PackageView(path).bytes("[Content_Types].xml");
}

TEST(Signature, IsDroppedWithAWarningOnceTheDocumentChanges)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "Signed header");
    b.signedPackage().section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(dir.file("in.docx"));

    // A save with no edits must keep the signature and add no warning; only the later edit may
    // drop it.
    const auto doc = Document::open(dir.file("in.docx"));
    doc->saveAs(dir.file("untouched.docx"));
    EXPECT_TRUE(doc->warnings().empty());
    EXPECT_TRUE(PackageView(dir.file("untouched.docx")).has("_xmlsignatures/sig1.xml"));

    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("out.docx"));
    // Warnings stay on the document, and the earlier untouched save added none, so exactly one
    // must be present now.
    ASSERT_EQ(doc->warnings().size(), 1u);
    EXPECT_NE(doc->warnings()[0].find("signature"), std::string::npos);
    EXPECT_NE(doc->warnings()[0].find(dir.file("in.docx")), std::string::npos);
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    // Every trace of the signature must go: its parts, the package relationship to it and its
    // content-type entry, so nothing in the saved file points at a removed part.
    for (const auto& part : view.parts())
        EXPECT_EQ(part.find("_xmlsignatures"), std::string::npos) << part;
    EXPECT_EQ(view.bytes("_rels/.rels").find("digital-signature"), std::string::npos);
    EXPECT_EQ(typesOf(dir.file("out.docx")).find("sig1.xml"), std::string::npos);
}

TEST(MacroEnabled, StaysMacroEnabledWithItsProjectAsStored)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "Macro header");
    b.macroEnabled().section(DocxBuilder::sectionWith({ { 'H', "default", h } })).section(DocxBuilder::Section {});
    b.write(dir.file("in.docm"));
    const auto doc = Document::open(dir.file("in.docm"));
    // Turning on a different first page and clearing that header makes the save rewrite the main
    // part, so the macro checks below cover a rewritten package rather than a copied one.
    doc->setDifferentFirstPage(0);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::First });
    doc->saveAs(dir.file("out.docm"));

    const PackageView view(dir.file("out.docm"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    EXPECT_NE(typesOf(dir.file("out.docm")).find("application/vnd.ms-word.document.macroEnabled.main+xml"),
        std::string::npos);
    // The macro project must come out with the same stored bytes, compared raw and never inflated.
    EXPECT_EQ(ZipFile::readRaw(dir.file("out.docm")).at("word/vbaProject.bin"),
        ZipFile::readRaw(dir.file("in.docm")).at("word/vbaProject.bin"));
    EXPECT_NE(view.bytes("word/_rels/document.xml.rels").find("vbaProject"), std::string::npos);
}

TEST(NewStoryParts, GetUnusedNamesContentTypesAndRelationships)
{
    TempDir dir;
    DocxBuilder b;
    const auto h = b.text('H', "A"), f = b.text('F', "B");
    b.section(DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", f } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    // The only section has just a default header and footer, so a different first page needs a
    // first-page header and footer created as new parts.
    doc->setDifferentFirstPage(0);
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    // The new parts must take unused numbered names and appear in the content types with their
    // story's type.
    EXPECT_EQ(view.storyPart(0, 'H', "first"), std::optional<std::string>("word/header2.xml"));
    EXPECT_EQ(view.storyPart(0, 'F', "first"), std::optional<std::string>("word/footer2.xml"));
    const std::string types = typesOf(dir.file("out.docx"));
    // This match relies on the override writing PartName before ContentType with one space between
    // them.
    EXPECT_NE(types.find("/word/header2.xml\" "
                         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"),
        std::string::npos);
    EXPECT_NE(types.find("/word/footer2.xml\" "
                         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"),
        std::string::npos);
}

// `password` marks settings whose protection carries a hash, which unprotect() must refuse to
// lift.
struct ProtectionCase {
    std::string name;
    std::string settings;
    Protection expected;
    bool password;
};

void PrintTo(const ProtectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Protections : public ::testing::TestWithParam<ProtectionCase> { };

TEST_P(Protections, ReadsTheEnforcedKindAndLiftsItOnlyWithoutPassword)
{
    const ProtectionCase& c = GetParam();
    TempDir dir;
    DocxBuilder b;
    b.settings(c.settings).section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "A") } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    EXPECT_EQ(doc->protection(), c.expected);
    // With a password, unprotect() must throw PasswordProtected naming the input file and leave
    // the protection as it was.
    if (c.password) {
        try {
            doc->unprotect();
            FAIL() << "unprotect() lifted a password";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kind(), EngineError::Kind::PasswordProtected);
            EXPECT_NE(std::string(e.what()).find(dir.file("in.docx")), std::string::npos);
        }
        EXPECT_EQ(doc->protection(), c.expected);
        return;
    }
    doc->unprotect();
    EXPECT_EQ(doc->protection(), Protection::None);
    doc->saveAs(dir.file("out.docx"));
    EXPECT_EQ(Document::open(dir.file("out.docx"))->protection(), Protection::None);
    // Lifting enforced protection keeps the documentProtection element but sets enforcement to
    // "0", and the saved package must pass PackageView's checks.
    if (c.expected != Protection::None) {
        const std::string settings = PackageView(dir.file("out.docx")).bytes("word/settings.xml");
        EXPECT_NE(settings.find("w:enforcement=\"0\""), std::string::npos);
        EXPECT_EQ(PackageView(dir.file("out.docx")).problems(), std::vector<std::string>());
    }
}

// Enforcement counts as on for "1", "on" and "true" and as off for "0"; the edit attribute picks
// the Protection value. The two hashed cases cover the crypt* attribute set and the algorithmName
// attribute set.
INSTANTIATE_TEST_SUITE_P(Settings, Protections,
    ::testing::Values(ProtectionCase { "None", "", Protection::None, false },
        ProtectionCase {
            "NotEnforced", "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"0\"/>", Protection::None, false },
        ProtectionCase { "ReadOnly", "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/>",
            Protection::ReadOnly, false },
        ProtectionCase { "CommentsOn", "<w:documentProtection w:edit=\"comments\" w:enforcement=\"on\"/>",
            Protection::Comments, false },
        ProtectionCase {
            "FormsTrue", "<w:documentProtection w:edit=\"forms\" w:enforcement=\"true\"/>", Protection::Forms, false },
        ProtectionCase { "TrackedChanges", "<w:documentProtection w:edit=\"trackedChanges\" w:enforcement=\"1\"/>",
            Protection::TrackedChanges, false },
        ProtectionCase { "LegacyHash",
            "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" w:cryptProviderType=\"rsaFull\""
            " w:cryptAlgorithmSid=\"4\" w:cryptSpinCount=\"100000\" w:hash=\"aGFzaA==\" w:salt=\"c2FsdA==\"/>",
            Protection::ReadOnly, true },
        ProtectionCase { "AgileHash",
            "<w:documentProtection w:edit=\"comments\" w:enforcement=\"1\" w:algorithmName=\"SHA-512\""
            " w:hashValue=\"aGFzaA==\" w:saltValue=\"c2FsdA==\" w:spinCount=\"100000\"/>",
            Protection::Comments, true }),
    [](const auto& info) { return info.param.name; });

} // namespace

namespace {

struct Encoding {
    std::string name; // as iconv and the declaration name it
    std::string mark; // byte-order mark written before the text, UTF-8 form ("" for none)
};

// Appends "+BOM" when a mark is set, so cases in the same encoding print differently.
void PrintTo(const Encoding& e, std::ostream* os)
{
    *os << e.name << (e.mark.empty() ? "" : "+BOM");
}

std::string convert(const std::string& text, const std::string& from, const std::string& to)
{
    // iconv_open takes the target encoding first and the source second; it returns (iconv_t)-1
    // when the pair is not supported.
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert to " + to);
    // Output room is four bytes per input byte plus 16: ASCII going from UTF-8 to UTF-32 grows
    // from one byte to four, the largest growth among the encodings used here. If the room still
    // runs short, iconv returns -1 and this throws.
    std::string in = text, out(text.size() * 4 + 16, '\0');
    char* inp = in.data();
    char* outp = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    // A single iconv call converts the whole input; an invalid or unconvertible sequence returns
    // (size_t)-1 and becomes the throw below.
    const std::size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv failed");
    // outLeft is the unused room, so this trims the buffer to the bytes actually written.
    out.resize(out.size() - outLeft);
    return out;
}

// Rewrites the first encoding="UTF-8" declaration to the target name so that the declaration
// matches the bytes, then converts mark and text together; the 3-byte UTF-8 mark comes out as the
// target encoding's own mark. A part without that declaration is converted unchanged.
std::string encodePart(const std::string& utf8, const Encoding& e)
{
    std::string text = utf8;
    const std::string declared = "encoding=\"UTF-8\"";
    const auto at = text.find(declared);
    if (at != std::string::npos)
        text.replace(at, declared.size(), "encoding=\"" + e.name + "\"");
    return convert(e.mark + text, "UTF-8", e.name);
}

class PartEncodings : public ::testing::TestWithParam<Encoding> {
protected:
    // A document whose main part, stories, relationships and content types are all in the
    // encoding under test.
    void SetUp() override
    {
        DocxBuilder b;
        const auto h = b.text('H', "Kopf \xC3\xA9"), f = b.text('F', "Fu\xC3\x9F \xC3\xA9");
        b.section(DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", f } }));
        b.write(m_dir.file("utf8.docx"));
        m_header = b.partOf(h);
        m_footer = b.partOf(f);
        std::vector<ZipFile::Entry> entries;
        for (auto& [name, data] : ZipFile::readAll(m_dir.file("utf8.docx"))) {
            // Only these five parts are recoded; every other part is copied as built, in UTF-8.
            const bool recode = name == "word/document.xml" || name == m_header || name == m_footer
                || name == "word/_rels/document.xml.rels" || name == "[Content_Types].xml";
            entries.push_back({ name, recode ? encodePart(data, GetParam()) : data });
        }
        ZipFile::write(in(), entries);
    }
    std::string in() const { return m_dir.file("in.docx"); }
    std::string out() const { return m_dir.file("out.docx"); }
    // The part's text as UTF-8, checked to start as the encoding under test does.
    std::string decoded(const std::map<std::string, std::string>& parts, const std::string& name) const
    {
        const std::string& bytes = parts.at(name);
        // The expected start is the mark plus "<?xml" put through the same conversion, so a lost
        // mark or a part rewritten in UTF-8 shows up as a prefix mismatch.
        const std::string prefix = convert(GetParam().mark + "<?xml", "UTF-8", GetParam().name);
        EXPECT_EQ(bytes.substr(0, prefix.size()), prefix) << name << " lost its encoding or mark";
        std::string text = convert(bytes, GetParam().name, "UTF-8");
        // After converting back, the mark is still in front in its UTF-8 form, so it is cut by
        // that size, 3 bytes.
        if (!GetParam().mark.empty())
            text.erase(0, GetParam().mark.size());
        EXPECT_NE(text.find("encoding=\"" + GetParam().name + "\""), std::string::npos) << name;
        return text;
    }

    TempDir m_dir;
    std::string m_header;
    std::string m_footer;
};

// Reads every entry into a map by name; if a name repeats, the last data read wins.
std::map<std::string, std::string> partsOf(const std::string& path)
{
    std::map<std::string, std::string> out;
    for (auto& [name, data] : ZipFile::readAll(path))
        out[name] = data;
    return out;
}

TEST_P(PartEncodings, UntouchedPartsKeepTheirBytesAndEditedOnesTheirEncoding)
{
    {
        const auto doc = Document::open(in());
        // shownStories lists the header stories in use; clearing them all should touch only header
        // parts.
        for (const auto& ref : doc->shownStories(StoryKind::Header))
            doc->clearStory(ref);
        doc->saveAs(out());
    }
    const auto before = partsOf(in()), after = partsOf(out());
    // Nothing in these parts depends on header text, so each must come out byte for byte as read,
    // still in its non-UTF-8 encoding.
    for (const std::string& name : { m_footer, std::string("word/document.xml"),
             std::string("word/_rels/document.xml.rels"), std::string("[Content_Types].xml") })
        EXPECT_EQ(after.at(name), before.at(name)) << name << " changed though nothing in it did";
    // The cleared header is rewritten but must keep its encoding, mark and declaration, as checked
    // in decoded(), keep a paragraph and lose every text run.
    const std::string header = decoded(after, m_header);
    EXPECT_EQ(header.find("<w:t>"), std::string::npos) << header;
    EXPECT_NE(header.find("<w:p"), std::string::npos) << header;
    const auto reopened = Document::open(out());
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Header, StorySlot::Default }), "");
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Footer, StorySlot::Default }), "Fu\xC3\x9F \xC3\xA9");
}

TEST_P(PartEncodings, AFirstPageSplitRewritesTheMainPartInItsEncoding)
{
    {
        const auto doc = Document::open(in());
        // The first-page split adds titlePg to the main part and a new relationship and
        // content-type entry, so those three parts are rewritten and each must keep the input's
        // encoding, while the existing header and footer stay byte-identical.
        doc->setDifferentFirstPage(0);
        doc->clearStory({ 0, StoryKind::Header, StorySlot::First });
        doc->saveAs(out());
    }
    const auto before = partsOf(in()), after = partsOf(out());
    EXPECT_EQ(after.at(m_header), before.at(m_header));
    EXPECT_EQ(after.at(m_footer), before.at(m_footer));
    const std::string main = decoded(after, "word/document.xml");
    EXPECT_NE(main.find("titlePg"), std::string::npos);
    decoded(after, "word/_rels/document.xml.rels");
    decoded(after, "[Content_Types].xml");
    const auto reopened = Document::open(out());
    EXPECT_TRUE(reopened->differentFirstPage(0));
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Header, StorySlot::First }), "");
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Header, StorySlot::Default }), "Kopf \xC3\xA9");
    // The first-page footer was never cleared and reads back with the default footer's text.
    EXPECT_EQ(reopened->storyText({ 0, StoryKind::Footer, StorySlot::First }), "Fu\xC3\x9F \xC3\xA9");
}

INSTANTIATE_TEST_SUITE_P(Encodings, PartEncodings,
    ::testing::Values(Encoding { "UTF-16LE", "\xEF\xBB\xBF" }, Encoding { "UTF-16BE", "" },
        Encoding { "UTF-32LE", "\xEF\xBB\xBF" }, Encoding { "ISO-8859-1", "" }),
    [](const auto& info) {
        // gtest test names may hold only letters, digits and underscores, so the dashes go:
        // "UTF-16LE" with a mark becomes "UTF16LEBom".
        std::string n = info.param.name + (info.param.mark.empty() ? "" : "Bom");
        std::erase(n, '-');
        return n;
    });

} // namespace
