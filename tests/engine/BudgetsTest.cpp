// The bytes one document may make us read and write are bounded by a multiple of its size: a
// package crafted to cost far more than its size is stopped by name, the bound named, and
// nothing is written. The bounds are scaled down here (no floor) so small packages show it.
#include "Document.h"
#include "DocxBuilder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <random>

using engine::Budgets;
using engine::Document;
using engine::EngineError;
using engine::StoryKind;
using engine::StorySlot;

namespace {

// Text deflate cannot shrink much, so its stored size is close to its length.
std::string noise(std::size_t length)
{
    std::mt19937 random(7);
    std::string text(length, ' ');
    for (char& c : text)
        c = static_cast<char>('a' + random() % 26);
    return text;
}

// `sections` sections sharing one header, whose text is `header`.
void sharedHeader(const std::string& path, int sections, const std::string& header)
{
    DocxBuilder b;
    const auto h = b.story('H', DocxBuilder::paragraph(header));
    for (int i = 0; i < sections; ++i)
        b.section(DocxBuilder::sectionWith({ { 'H', "default", h } }));
    b.write(path);
}

struct Case {
    const char* name;
    Budgets budgets;
    // Writes the package; `crafted` makes it the one that costs too much.
    void (*make)(const std::string& path, bool crafted);
    void (*edit)(Document& doc);
    const char* bound; // what the message names
};

class DocumentBudgets : public ::testing::TestWithParam<Case> { };

TEST_P(DocumentBudgets, StopTheCraftedDocumentByNameAndWriteNothing)
{
    const Case& c = GetParam();
    TempDir dir;
    // The same structure within its means passes under the same bounds.
    c.make(dir.file("plain.docx"), false);
    {
        const auto doc = Document::open(dir.file("plain.docx"), c.budgets);
        c.edit(*doc);
        doc->saveAs(dir.file("plain-out.docx"));
    }
    c.make(dir.file("crafted.docx"), true);
    try {
        const auto doc = Document::open(dir.file("crafted.docx"), c.budgets);
        c.edit(*doc);
        doc->saveAs(dir.file("out.docx"));
        ADD_FAILURE() << "saved";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.kind(), EngineError::Kind::Hostile);
        const std::string what = e.what();
        EXPECT_NE(what.find("\"" + dir.file("crafted.docx") + "\""), std::string::npos) << what;
        EXPECT_NE(what.find(c.bound), std::string::npos) << what;
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string> { "crafted.docx", "plain-out.docx", "plain.docx" }));
}

Budgets scaled(std::uint64_t read, std::uint64_t write)
{
    Budgets budgets;
    budgets.readMultiple = read;
    budgets.writeMultiple = write;
    budgets.floor = 0;
    return budgets;
}

INSTANTIATE_TEST_SUITE_P(Bounds, DocumentBudgets,
    ::testing::Values(
        // A header that inflates far beyond its stored size (under the zip-bomb ratio): reading
        // it costs many times the package.
        Case { "BytesRead", scaled(8, 4),
            [](const std::string& path, bool crafted) {
                sharedHeader(path, 1, crafted ? std::string(300000, 'x') : "Header");
            },
            [](Document& doc) {
                doc.clearStory({ 0, StoryKind::Header, StorySlot::Default });
            },
            "bound on bytes read allows (8 times its size, " },
        // One header shared by many sections, each given a first page of its own: every first
        // page gets a copy of it, so the result multiplies the header's bytes.
        Case { "BytesWritten", scaled(Budgets {}.readMultiple, 3),
            [](const std::string& path, bool crafted) { sharedHeader(path, crafted ? 8 : 1, noise(20000)); },
            [](Document& doc) {
                for (int s = 0; s < doc.sectionCount(); ++s)
                    doc.setDifferentFirstPage(s);
            },
            "bound on bytes written allows (3 times its size, " }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
