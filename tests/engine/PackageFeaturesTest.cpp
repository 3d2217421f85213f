// Package-level behaviour: signatures, macros, protection, content types.
#include "Document.h"
#include "DocxBuilder.h"
#include "PackageView.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

using engine::Document;
using engine::EngineError;
using engine::Protection;
using engine::StoryKind;
using engine::StorySlot;

namespace {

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

    const auto doc = Document::open(dir.file("in.docx"));
    doc->saveAs(dir.file("untouched.docx"));
    EXPECT_TRUE(doc->warnings().empty());
    EXPECT_TRUE(PackageView(dir.file("untouched.docx")).has("_xmlsignatures/sig1.xml"));

    doc->clearStory({ 0, StoryKind::Header, StorySlot::Default });
    doc->saveAs(dir.file("out.docx"));
    ASSERT_EQ(doc->warnings().size(), 1u);
    EXPECT_NE(doc->warnings()[0].find("signature"), std::string::npos);
    EXPECT_NE(doc->warnings()[0].find(dir.file("in.docx")), std::string::npos);
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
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
    doc->setDifferentFirstPage(0);
    doc->clearStory({ 0, StoryKind::Header, StorySlot::First });
    doc->saveAs(dir.file("out.docm"));

    const PackageView view(dir.file("out.docm"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    EXPECT_NE(typesOf(dir.file("out.docm")).find("application/vnd.ms-word.document.macroEnabled.main+xml"), std::string::npos);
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
    doc->setDifferentFirstPage(0);
    doc->saveAs(dir.file("out.docx"));
    const PackageView view(dir.file("out.docx"));
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    EXPECT_EQ(view.storyPart(0, 'H', "first"), std::optional<std::string>("word/header2.xml"));
    EXPECT_EQ(view.storyPart(0, 'F', "first"), std::optional<std::string>("word/footer2.xml"));
    const std::string types = typesOf(dir.file("out.docx"));
    EXPECT_NE(types.find("/word/header2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"),
              std::string::npos);
    EXPECT_NE(types.find("/word/footer2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"),
              std::string::npos);
}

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

class Protections : public ::testing::TestWithParam<ProtectionCase> {};

TEST_P(Protections, ReadsTheEnforcedKindAndLiftsItOnlyWithoutPassword)
{
    const ProtectionCase& c = GetParam();
    TempDir dir;
    DocxBuilder b;
    b.settings(c.settings).section(DocxBuilder::sectionWith({ { 'H', "default", b.text('H', "A") } }));
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    EXPECT_EQ(doc->protection(), c.expected);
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
    if (c.expected != Protection::None) {
        const std::string settings = PackageView(dir.file("out.docx")).bytes("word/settings.xml");
        EXPECT_NE(settings.find("w:enforcement=\"0\""), std::string::npos);
        EXPECT_EQ(PackageView(dir.file("out.docx")).problems(), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Protections,
    ::testing::Values(
        ProtectionCase { "None", "", Protection::None, false },
        ProtectionCase { "NotEnforced", "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"0\"/>", Protection::None, false },
        ProtectionCase { "ReadOnly", "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/>", Protection::ReadOnly, false },
        ProtectionCase { "CommentsOn", "<w:documentProtection w:edit=\"comments\" w:enforcement=\"on\"/>", Protection::Comments, false },
        ProtectionCase { "FormsTrue", "<w:documentProtection w:edit=\"forms\" w:enforcement=\"true\"/>", Protection::Forms, false },
        ProtectionCase { "TrackedChanges", "<w:documentProtection w:edit=\"trackedChanges\" w:enforcement=\"1\"/>",
                         Protection::TrackedChanges, false },
        ProtectionCase { "LegacyHash", "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" w:cryptProviderType=\"rsaFull\""
                                       " w:cryptAlgorithmSid=\"4\" w:cryptSpinCount=\"100000\" w:hash=\"aGFzaA==\" w:salt=\"c2FsdA==\"/>",
                         Protection::ReadOnly, true },
        ProtectionCase { "AgileHash", "<w:documentProtection w:edit=\"comments\" w:enforcement=\"1\" w:algorithmName=\"SHA-512\""
                                      " w:hashValue=\"aGFzaA==\" w:saltValue=\"c2FsdA==\" w:spinCount=\"100000\"/>",
                         Protection::Comments, true }),
    [](const auto& info) { return info.param.name; });

} // namespace
