// One table of document structures: what each shown header and footer slot must hold after
// removing one kind from all pages or from the first page only, judged by an independent reader.
#include "Document.h"
#include "DocxBuilder.h"
#include "PackageView.h"
#include "TempDir.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Document;
using engine::StoryKind;
using engine::StorySlot;

namespace {

using Ref = DocxBuilder::Ref;
using Section = DocxBuilder::Section;

// One expected slot after the edit: section index, 'H' or 'F', the slot type as written in the
// XML, and the text it must show, where empty means blank.
struct Shows {
    int section;
    char kind;
    std::string type;
    std::string text;
};

// AllPages empties every shown slot of the kind; FirstPageOnly turns on a distinct first page in
// section 0 and empties only that slot.
enum class Action { AllPages, FirstPageOnly };

// One table row: build fills the builder, kind is 'H' or 'F', sections is the count both the
// engine and the saved package must report, and after lists the slots checked on the saved file.
struct StoryCase {
    std::string name;
    std::function<void(DocxBuilder&)> build;
    Action action;
    char kind;
    int sections;
    std::vector<Shows> after;
    bool mainStored = true; // all-pages runs leave the main part as stored
};

// Any character other than 'H', not only 'F', maps to Footer.
StoryKind kindOf(char kind)
{
    return kind == 'H' ? StoryKind::Header : StoryKind::Footer;
}

// Any type other than "first" or "even" maps to Default.
StorySlot slotOf(const std::string& type)
{
    return type == "first" ? StorySlot::First : type == "even" ? StorySlot::Even : StorySlot::Default;
}

void act(Document& doc, Action action, char kind)
{
    if (action == Action::FirstPageOnly) {
        // Section 0's title page is switched on before its first-page slot is cleared; rows such
        // as FirstPageOnlyTitlePageOff start with no first-page slot at all.
        doc.setDifferentFirstPage(0);
        doc.clearStory({ 0, kindOf(kind), StorySlot::First });
        return;
    }
    // Clears every slot that shownStories lists for the kind across all sections, including slots
    // of later sections that define no reference of their own.
    for (const auto& ref : doc.shownStories(kindOf(kind)))
        doc.clearStory(ref);
}

std::vector<StoryCase> cases()
{
    return {
        { "OneSectionHeaderGoesFooterStays",
            [](DocxBuilder& b) {
                // Simplest row: clearing headers must leave the footer text untouched.
                const auto h = b.text('H', "Head"), f = b.text('F', "Foot");
                b.section(DocxBuilder::sectionWith({ { 'H', "default", h }, { 'F', "default", f } }));
            },
            Action::AllPages, 'H', 1, { { 0, 'H', "default", "" }, { 0, 'F', "default", "Foot" } } },
        { "LinkedSectionsAllCleared",
            [](DocxBuilder& b) {
                // Section 1 defines no references and section 2 only a header, so section 1
                // inherits A and FA and section 2 inherits FA; section 2's footer must still show
                // FA after all headers are cleared.
                const auto a = b.text('H', "A"), fa = b.text('F', "FA"), c = b.text('H', "C");
                b.section(DocxBuilder::sectionWith({ { 'H', "default", a }, { 'F', "default", fa } }))
                    .section(Section {})
                    .section(DocxBuilder::sectionWith({ { 'H', "default", c } }));
            },
            Action::AllPages, 'H', 3,
            { { 0, 'H', "default", "" }, { 1, 'H', "default", "" }, { 2, 'H', "default", "" },
                { 2, 'F', "default", "FA" } } },
        { "FooterOnlyWithFirstPagesAndLinks",
            [](DocxBuilder& b) {
                const auto ff = b.text('F', "FF"), fd = b.text('F', "FD"), h = b.text('H', "H");
                Section s0
                    = DocxBuilder::sectionWith({ { 'F', "first", ff }, { 'F', "default", fd }, { 'H', "default", h } });
                // With titlePg, section 0's first page uses FF; section 1 has no title page and
                // inherits FD and H through its default slots.
                s0.titlePg = true;
                b.section(s0).section(Section {});
            },
            Action::AllPages, 'F', 2,
            { { 0, 'F', "first", "" }, { 0, 'F', "default", "" }, { 1, 'F', "default", "" }, { 0, 'H', "default", "H" },
                { 1, 'H', "default", "H" } } },
        { "FirstPageOnlyTitlePageOff",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A"), fa = b.text('F', "FA");
                // No first-page parts exist here, so after the action section 0's first-page
                // footer must show FA, the default's text, and only its first-page header is
                // blank; section 1 has no title page and keeps A.
                b.section(DocxBuilder::sectionWith({ { 'H', "default", a }, { 'F', "default", fa } }))
                    .section(Section {});
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "A" }, { 0, 'F', "first", "FA" },
                { 0, 'F', "default", "FA" }, { 1, 'H', "default", "A" }, { 1, 'F', "default", "FA" } } },
        { "FirstPageOnlyLaterSectionInheritsFirstPage",
            [](DocxBuilder& b) {
                const auto p1 = b.text('H', "P1"), d = b.text('H', "D");
                Section s0 = DocxBuilder::sectionWith({ { 'H', "first", p1 }, { 'H', "default", d } });
                s0.titlePg = true;
                Section s1;
                s1.titlePg = true;
                // Section 1 has a title page but no first header of its own, so it inherits P1;
                // clearing section 0's first-page header must leave section 1 still showing P1.
                b.section(s0).section(s1);
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "D" }, { 1, 'H', "first", "P1" },
                { 1, 'H', "default", "D" } } },
        { "FirstPageOnlySharedFirstPagePart",
            [](DocxBuilder& b) {
                const auto shared = b.text('H', "Shared");
                Section s0 = DocxBuilder::sectionWith({ { 'H', "first", shared } });
                s0.titlePg = true;
                // alias makes section 1 reference the same part as section 0; because section 1
                // must still show Shared, that part cannot simply be emptied in place.
                Section s1 = DocxBuilder::sectionWith({ { 'H', "first", b.alias(shared) } });
                s1.titlePg = true;
                b.section(s0).section(s1);
            },
            Action::FirstPageOnly, 'H', 2, { { 0, 'H', "first", "" }, { 1, 'H', "first", "Shared" } } },
        { "FirstPageOnlyDefaultSharedByAllSections",
            [](DocxBuilder& b) {
                const auto same = b.text('H', "Same");
                // Both sections use one part as their default; section 0 gains a blank first page
                // while both defaults keep Same.
                b.section(DocxBuilder::sectionWith({ { 'H', "default", same } }))
                    .section(DocxBuilder::sectionWith({ { 'H', "default", b.alias(same) } }));
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "Same" }, { 1, 'H', "default", "Same" } } },
        { "FirstPageOnlyLaterBlankFirstPageStaysBlank",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A"), fa = b.text('F', "FA");
                Section s1;
                s1.titlePg = true;
                // Section 1 has a title page but nothing earlier to inherit for it, so its first
                // slots are blank; they must stay blank after section 0 gains first-page parts,
                // rather than inheriting them.
                b.section(DocxBuilder::sectionWith({ { 'H', "default", a }, { 'F', "default", fa } })).section(s1);
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'F', "first", "FA" }, { 1, 'H', "first", "" }, { 1, 'F', "first", "" },
                { 1, 'H', "default", "A" }, { 1, 'F', "default", "FA" } } },
        { "FirstPageOnlyFirstSectionWithoutHeader",
            [](DocxBuilder& b) {
                const auto later = b.text('H', "B");
                // Section 0 shows no header at all, so its first and default slots stay blank
                // while section 1 keeps B.
                b.section(Section {}).section(DocxBuilder::sectionWith({ { 'H', "default", later } }));
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "" }, { 1, 'H', "default", "B" } } },
        { "FirstPageOnlyPrivateFirstPageAlready",
            [](DocxBuilder& b) {
                const auto p = b.text('H', "P"), d = b.text('H', "D"), f = b.text('F', "F");
                Section s0
                    = DocxBuilder::sectionWith({ { 'H', "first", p }, { 'H', "default", d }, { 'F', "default", f } });
                s0.titlePg = true;
                // Section 0 already has its own first-page header; no first-page footer is
                // defined, so that slot stays blank rather than taking F.
                b.section(s0);
            },
            Action::FirstPageOnly, 'H', 1,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "D" }, { 0, 'F', "first", "" },
                { 0, 'F', "default", "F" } } },
        { "EvenAndOddAllCleared",
            [](DocxBuilder& b) {
                const auto first = b.text('H', "First"), odd = b.text('H', "Odd"), even = b.text('H', "Even"),
                           foot = b.text('F', "Foot");
                Section s0 = DocxBuilder::sectionWith({ { 'H', "first", first }, { 'H', "default", odd },
                    { 'H', "even", even }, { 'F', "default", foot } });
                s0.titlePg = true;
                // evenAndOdd turns on distinct even-page slots; all three header slots are cleared
                // while the footer keeps Foot.
                b.evenAndOdd().section(s0);
            },
            Action::AllPages, 'H', 1,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "" }, { 0, 'H', "even", "" },
                { 0, 'F', "default", "Foot" } } },
        { "EvenAndOddFirstPageOnlyKeepsEvenPages",
            [](DocxBuilder& b) {
                const auto odd = b.text('H', "Odd"), even = b.text('H', "Even");
                // With no first header to start from, the action must leave the odd and even
                // headers as they were.
                b.evenAndOdd().section(DocxBuilder::sectionWith({ { 'H', "default", odd }, { 'H', "even", even } }));
            },
            Action::FirstPageOnly, 'H', 1,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "Odd" }, { 0, 'H', "even", "Even" } } },
        { "SectionBreakInsideContentControl",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A");
                Section s0 = DocxBuilder::sectionWith({ { 'H', "default", a } });
                // Wraps section 0's break in a content control; the engine must still count two
                // sections and carry A into section 1.
                s0.wrapper = "sdt";
                b.section(s0).section(Section {});
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "A" }, { 1, 'H', "default", "A" } } },
        { "SectionBreakInsideCustomXml",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A"), c = b.text('H', "C");
                Section s0 = DocxBuilder::sectionWith({ { 'H', "default", a } });
                // Same idea with a customXml wrapper, under the all-pages action, where both
                // headers must end blank.
                s0.wrapper = "customXml";
                b.section(s0).section(DocxBuilder::sectionWith({ { 'H', "default", c } }));
            },
            Action::AllPages, 'H', 2, { { 0, 'H', "default", "" }, { 1, 'H', "default", "" } } },
        { "RevisedSectionPropertiesAreNoSection",
            [](DocxBuilder& b) {
                const auto now = b.text('H', "Now"), old = b.text('H', "Old");
                Section s0 = DocxBuilder::sectionWith({ { 'H', "default", now } });
                // sectPrChange nests an older sectPr that references Old; the row expects one
                // section, so that nested sectPr must not count as a section.
                s0.extra = "<w:sectPrChange w:id=\"1\" w:author=\"A\"><w:sectPr><w:headerReference w:type=\"default\" "
                           "r:id=\""
                    + old + "\"/></w:sectPr></w:sectPrChange>";
                // Revisions are tracked in settings, yet the cleared header must still read as
                // empty.
                b.settings("<w:trackRevisions/>").section(s0);
            },
            Action::AllPages, 'H', 1, { { 0, 'H', "default", "" } } },
        { "PartServingAsHeaderAndFooterHeadersOnly",
            [](DocxBuilder& b) {
                const auto both = b.text('H', "Both");
                // The footer reference points to the same part as the header; clearing headers
                // must keep the footer showing Both, and mainStored false lets document.xml
                // change.
                b.section(DocxBuilder::sectionWith({ { 'H', "default", both }, { 'F', "default", b.alias(both) } }))
                    .section(Section {});
            },
            Action::AllPages, 'H', 2,
            { { 0, 'H', "default", "" }, { 1, 'H', "default", "" }, { 0, 'F', "default", "Both" },
                { 1, 'F', "default", "Both" } },
            false },
        { "OneIdServingAsHeaderAndFooterFootersOnly",
            [](DocxBuilder& b) {
                const auto both = b.text('F', "Both");
                Section s0 = DocxBuilder::sectionWith(
                    { { 'H', "default", both }, { 'F', "default", both }, { 'H', "first", both } }, true);
                // The single id both is referenced as header and footer in section 0 and as footer
                // in section 1; clearing footers must keep all three header slots showing Both.
                b.section(s0).section(DocxBuilder::sectionWith({ { 'F', "default", both } }));
            },
            Action::AllPages, 'F', 2,
            { { 0, 'F', "default", "" }, { 0, 'F', "first", "" }, { 1, 'F', "default", "" },
                { 0, 'H', "default", "Both" }, { 0, 'H', "first", "Both" }, { 1, 'H', "default", "Both" } },
            false },
        { "PartServingAsHeaderAndFooterFirstPageOnly",
            [](DocxBuilder& b) {
                const auto both = b.text('H', "Both");
                // The first header and first footer share a part; clearing the first header must
                // leave the first footer showing Both.
                Section s0 = DocxBuilder::sectionWith(
                    { { 'H', "first", both }, { 'F', "first", b.alias(both) }, { 'H', "default", b.text('H', "D") } },
                    true);
                b.section(s0);
            },
            Action::FirstPageOnly, 'H', 1,
            { { 0, 'H', "first", "" }, { 0, 'F', "first", "Both" }, { 0, 'H', "default", "D" } } },
        { "StrictNamespaces",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A"), f = b.text('F', "B");
                // Repeats a first-page row with the builder's strict() option; the same
                // expectations must hold.
                b.strict()
                    .section(DocxBuilder::sectionWith({ { 'H', "default", a }, { 'F', "default", f } }))
                    .section(Section {});
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "A" }, { 0, 'F', "first", "B" },
                { 1, 'H', "default", "A" } } },
        { "StrictAllPages",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A"), f = b.text('F', "B");
                b.strict().section(DocxBuilder::sectionWith({ { 'H', "default", a }, { 'F', "default", f } }));
            },
            Action::AllPages, 'F', 1, { { 0, 'H', "default", "A" }, { 0, 'F', "default", "" } } },
        { "UnusualPrefixes",
            [](DocxBuilder& b) {
                const auto a = b.text('H', "A"), f = b.text('F', "B");
                // Renames the namespace prefixes to ns0 and rel; the expectations only hold if
                // elements are matched by namespace, not by prefix text.
                b.prefixes("ns0", "rel")
                    .section(DocxBuilder::sectionWith({ { 'H', "default", a }, { 'F', "default", f } }))
                    .section(Section {});
            },
            Action::FirstPageOnly, 'H', 2,
            { { 0, 'H', "first", "" }, { 0, 'H', "default", "A" }, { 0, 'F', "first", "B" },
                { 1, 'H', "default", "A" } } },
    };
}

// Makes gtest print each parameter by its name instead of a byte dump of the struct.
void PrintTo(const StoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoryCases : public ::testing::TestWithParam<StoryCase> { };

// Builds the row's package, checks the engine against an independent reader, applies the action
// and saves, then checks the saved file both with that reader and by reopening it.
TEST_P(StoryCases, ShowsWhatTheTableSays)
{
    const StoryCase& c = GetParam();
    TempDir dir;
    DocxBuilder builder;
    c.build(builder);
    const std::string in = dir.file("in.docx"), out = dir.file("out.docx");
    builder.write(in);

    const auto doc = Document::open(in);
    ASSERT_EQ(doc->sectionCount(), c.sections);
    // Before any edit, each shown slot's text from the engine must match what PackageView reads
    // from the same file.
    const PackageView before(in);
    for (const auto& ref : doc->shownStories(kindOf(c.kind)))
        EXPECT_EQ(doc->storyText(ref),
            before.storyText(ref.section, c.kind,
                ref.slot == StorySlot::First      ? "first"
                    : ref.slot == StorySlot::Even ? "even"
                                                  : "default"));
    // Edits are applied in memory and only reach disk through saveAs to a separate file, so
    // in.docx stays available for byte comparisons.
    act(*doc, c.action, c.kind);
    doc->saveAs(out);

    const PackageView view(out);
    // The view reports structural problems as strings; the list must be empty.
    EXPECT_EQ(view.problems(), std::vector<std::string>());
    ASSERT_EQ(view.sections(), c.sections);
    // Turning on the first page must be written into section 0's properties in the saved file.
    if (c.action == Action::FirstPageOnly) {
        EXPECT_TRUE(view.titlePg(0));
    }
    const auto reopened = Document::open(out);
    // Each row slot is checked twice, in the saved XML through the view and through a fresh
    // Document, so the writer and the reader must agree.
    for (const Shows& s : c.after) {
        SCOPED_TRACE("section " + std::to_string(s.section) + " " + s.kind + " " + s.type);
        EXPECT_EQ(view.storyText(s.section, s.kind, s.type), s.text);
        // Empty expected text also requires the view to report the slot as blank, not merely as
        // having no text.
        if (s.text.empty()) {
            EXPECT_TRUE(view.storyBlank(s.section, s.kind, s.type));
        }
        EXPECT_EQ(reopened->storyText({ s.section, kindOf(s.kind), slotOf(s.type) }), s.text);
    }
    // Parts outside the edit must be copied as stored: styles, core properties and settings are
    // compared byte for byte.
    const auto rawIn = ZipFile::readRaw(in), rawOut = ZipFile::readRaw(out);
    for (const char* part : { "word/styles.xml", "docProps/core.xml", "word/settings.xml" })
        EXPECT_EQ(rawOut.at(part), rawIn.at(part)) << part << " was not copied as stored";
    // All-pages runs only empty parts, so document.xml must stay byte-identical unless the row
    // sets mainStored false.
    if (c.action == Action::AllPages && c.mainStored) {
        EXPECT_EQ(rawOut.at("word/document.xml"), rawIn.at("word/document.xml"));
    }
}

// Each instance is named after its row, so a failure names the structure that broke.
INSTANTIATE_TEST_SUITE_P(
    Structures, StoryCases, ::testing::ValuesIn(cases()), [](const auto& info) { return info.param.name; });

// Section 0 has a title page and the document has even and odd pages; section 1 has neither a
// title page nor references.
TEST(ShownStories, ListsSlotsSectionBySectionFirstEvenDefault)
{
    TempDir dir;
    DocxBuilder b;
    const auto a = b.text('H', "A");
    Section s0 = DocxBuilder::sectionWith({ { 'H', "default", a } });
    s0.titlePg = true;
    b.evenAndOdd().section(s0).section(Section {});
    b.write(dir.file("in.docx"));
    const auto doc = Document::open(dir.file("in.docx"));
    using R = engine::StoryRef;
    // Footer slots are listed even though no footer parts exist: First, Even and Default for
    // section 0, and only Even and Default for section 1, whose title page is off.
    const std::vector<R> expected { { 0, StoryKind::Footer, StorySlot::First },
        { 0, StoryKind::Footer, StorySlot::Even }, { 0, StoryKind::Footer, StorySlot::Default },
        { 1, StoryKind::Footer, StorySlot::Even }, { 1, StoryKind::Footer, StorySlot::Default } };
    EXPECT_EQ(doc->shownStories(StoryKind::Footer), expected);
    EXPECT_TRUE(doc->differentFirstPage(0));
    EXPECT_FALSE(doc->differentFirstPage(1));
    EXPECT_TRUE(doc->evenAndOddHeaders());
    // Section 1 inherits A through its default slot, while its even slot shows nothing because no
    // even header is defined.
    EXPECT_EQ(doc->storyText({ 1, StoryKind::Header, StorySlot::Default }), "A");
    EXPECT_EQ(doc->storyText({ 1, StoryKind::Header, StorySlot::Even }), "");
}

} // namespace
