/*
 * Runs one fuzz input through the document engines and aborts on any rule break, which the fuzzer
 * records as a crash. run writes the bytes to in.docx in the scratch folder, tries them as a
 * legacy compound container, whose streams are replaced and whose Word 97 stories are cleared, and
 * then routes them by their leading bytes to the RTF, OpenDocument or package engine. edit opens
 * the document, sets a different first page, clears each shown header and footer and saves to
 * out.docx. checkSaved reopens that result and checkFolder allows only the two fixed file names
 * before both are removed.
 */
#include "FuzzCase.h"

#include "BinaryDocument.h"
#include "CompoundFile.h"
#include "Document.h"
#include "OdfDocument.h"
#include "RtfDocument.h"
#include "WordBinarySections.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <type_traits>

using engine::Document;
using engine::EngineError;
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

namespace {

// Aborting makes the fuzzer keep the input as a crash; the program never returns from here, so
// callers need no return after it.
[[noreturn]] void broken(const std::string& what)
{
    std::fprintf(stderr, "fuzz rule broken: %s\n", what.c_str());
    std::abort();
}

} // namespace

FuzzCase::FuzzCase(std::string folder)
    : m_folder(std::move(folder))
{
}

FuzzCase::Outcome FuzzCase::run(const std::uint8_t* data, std::size_t size) const
{
    // The same two names are used on every run, and checkFolder accepts no others.
    const std::string in = m_folder + "/in.docx";
    const std::string out = m_folder + "/out.docx";
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // The stream's state after the write catches a full or unwritable scratch folder before
        // any engine reads a partial file.
        if (!file)
            broken("cannot write " + in);
    }
    // Legacy containers are read for their section count (any bytes give a count or none) and take
    // replaced streams.
    if (const auto container = word97::CompoundFile::parse(std::string(reinterpret_cast<const char*>(data), size))) {
        (void)word97::wordBinarySectionCount(*container);
        checkPatched(*container);
        editWord97(std::string(reinterpret_cast<const char*>(data), size));
    }
    // RTF and OpenDocument text go to their own engines, as the program routes them (by a stored
    // first entry "mimetype", or a flat document's namespace); everything else to the package engine.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool rtf = bytes.substr(0, 5) == "{\\rtf";
    // A ZIP local header is 30 bytes, so a first entry named "mimetype" begins at 30 and, with no
    // extra field, its stored content begins at 38. Input that is not ZIP counts as flat
    // OpenDocument when the namespace appears in its first 4096 bytes.
    const bool odf = (bytes.substr(0, 2) == "PK" && bytes.substr(30, 8) == "mimetype"
                         && bytes.substr(38, 39) == "application/vnd.oasis.opendocument.text")
        || (bytes.substr(0, 2) != "PK"
            && bytes.substr(0, 4096).find("opendocument:xmlns:office") != std::string_view::npos);
    // Filled in by edit and passed to checkSaved, so the reopened document is held only to the
    // first page the edit really produced.
    bool firstPageOwn = false;
    const Outcome outcome = rtf ? edit<rtf::RtfDocument>(in, out, firstPageOwn)
        : odf                   ? edit<odf::OdfDocument>(in, out, firstPageOwn)
                                : edit<Document>(in, out, firstPageOwn);
    // Only a saved result is reopened; Refused and Failed leave no output to check.
    if (outcome == Outcome::Saved) {
        if (rtf)
            checkSaved<rtf::RtfDocument>(out, firstPageOwn);
        else if (odf)
            checkSaved<odf::OdfDocument>(out, firstPageOwn);
        else
            checkSaved<Document>(out, firstPageOwn);
    }
    // Checked before the removal, so a temporary file an engine left behind is still there to be
    // caught.
    checkFolder();
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return outcome;
}

// Bit 0 of the mode turns on keepPageNumbers and bit 1 firstPageOnly, so mode 3 keeps page numbers
// on the first page only.
void FuzzCase::editWord97(const std::string& bytes) const
{
    // All pages and first page only, each with and without page numbers kept.
    for (const int mode : { 0, 1, 2, 3 })
        editWord97(bytes, mode & 1, mode & 2);
}

void FuzzCase::editWord97(const std::string& bytes, bool keepPageNumbers, bool firstPageOnly) const
{
    // The path is given to the engine with the bytes, and every error raised after opening must
    // name it.
    const std::string path = m_folder + "/in.doc";
    std::unique_ptr<word97::BinaryDocument> doc;
    try {
        doc = word97::BinaryDocument::fromBytes(path, bytes);
    } catch (const EngineError&) {
        return;
    }
    std::string result;
    try {
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            // When the engine gives a reason for refusing a first page of its own, that kind is
            // skipped; otherwise, after it is set, section 0 must report one.
            if (firstPageOnly) {
                if (!doc->firstPageRefusal(0, kind, keepPageNumbers).empty())
                    continue;
                doc->setDifferentFirstPage(0, kind, keepPageNumbers);
                if (!doc->differentFirstPage(0))
                    broken("a Word 97 first page was not set apart");
            }
            // In first-page mode only the first-page story of section 0 is cleared; otherwise
            // every shown story of that kind is.
            const auto stories
                = firstPageOnly ? std::vector<StoryRef> { { 0, kind, StorySlot::First } } : doc->shownStories(kind);
            for (const auto& ref : stories) {
                if (!doc->clearRefusal(ref, keepPageNumbers, firstPageOnly).empty())
                    continue;
                // Read before clearing, because the clear changes the story; a story whose page
                // number is kept may still hold text, and every other story must be empty.
                const bool keeps = keepPageNumbers && doc->storyPrintsPageNumber(ref);
                doc->clearStory(ref, keepPageNumbers, firstPageOnly);
                if (!keeps && !doc->storyText(ref).empty())
                    broken("a cleared Word 97 story still holds text");
            }
        }
        result = doc->resultBytes();
    } catch (const EngineError& e) {
        if (std::string(e.what()).find(path) == std::string::npos)
            broken(std::string("a Word 97 error does not name its file: ") + e.what());
        return;
    }
    // The result bytes must open again as a Word 97 document.
    try {
        (void)word97::BinaryDocument::fromBytes(path, result);
    } catch (const EngineError& e) {
        broken(std::string("the Word 97 result does not open again: ") + e.what());
    }
}

template <class Doc>
FuzzCase::Outcome FuzzCase::edit(const std::string& in, const std::string& out, bool& firstPageOwn) const
{
    std::unique_ptr<Doc> doc;
    try {
        // A document the engine will not open counts as Refused, which is no rule break.
        doc = Doc::open(in);
    } catch (const EngineError&) {
        return Outcome::Refused;
    }
    try {
        // A document with no sections skips the first-page step, so firstPageOwn stays false.
        if (doc->sectionCount() > 0) {
            doc->setDifferentFirstPage(0);
            firstPageOwn = doc->differentFirstPage(0);
            // Only the package engine must always end up with a first page of its own; the RTF and
            // OpenDocument engines may keep none.
            if constexpr (std::is_same_v<Doc, Document>)
                if (!firstPageOwn)
                    broken("the first section has no different first page after it was set");
        }
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : doc->shownStories(kind)) {
                doc->clearStory(ref);
                if (!doc->storyText(ref).empty())
                    broken("a cleared story still holds text");
            }
        // The protection state is read only to exercise its reading before the save.
        doc->protection();
        doc->saveAs(out);
    } catch (const EngineError& e) {
        // An error must carry a non-empty path that also appears in its message.
        if (e.path().empty() || std::string(e.what()).find(e.path()) == std::string::npos)
            broken(std::string("an error does not name its file: ") + e.what());
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

template <class Doc> void FuzzCase::checkSaved(const std::string& out, bool firstPageOwn) const
{
    std::unique_ptr<Doc> again;
    try {
        again = Doc::open(out);
    } catch (const EngineError& e) {
        broken(std::string("the saved package does not open: ") + e.what());
    }
    try {
        // A first page the edit produced must still be there after the save and reopen.
        if (firstPageOwn && !again->differentFirstPage(0))
            broken("the first section lost its different first page");
        for (StoryKind kind : { StoryKind::Header, StoryKind::Footer })
            for (const auto& ref : again->shownStories(kind))
                if (!again->storyText(ref).empty())
                    broken("a shown story holds text after saving: " + again->storyText(ref));
    } catch (const EngineError& e) {
        broken(std::string("the saved package cannot be read: ") + e.what());
    }
}

// Each of the three named streams that exists is replaced twice, once grown by 100 bytes and once
// cut to half, so a stream of 200 bytes is tried at 300 and at 100. Each try works on a copy; a
// returned reason means refusal, and the copy must then be unchanged, while an accepted
// replacement must parse again and read back exactly the new bytes.
void FuzzCase::checkPatched(const word97::CompoundFile& container) const
{
    for (const char* name : { "WordDocument", "1Table", "0Table" }) {
        const auto old = container.stream(name);
        if (!old)
            continue;
        for (const std::string& bytes : { *old + std::string(100, 'x'), old->substr(0, old->size() / 2) }) {
            word97::CompoundFile file = container;
            if (!file.replaceStream(name, bytes).empty()) {
                if (file.bytes() != container.bytes())
                    broken("a refused replacement changed the container");
                continue;
            }
            const auto again = word97::CompoundFile::parse(file.bytes());
            if (!again || again->stream(name) != bytes)
                broken(std::string("the replaced stream does not read back: ") + name);
        }
    }
}

void FuzzCase::checkFolder() const
{
    // Any entry other than the two fixed files, such as a temporary file from a save, breaks the
    // rule.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "in.docx" && name != "out.docx")
            broken("left behind in the folder: " + name);
    }
}
