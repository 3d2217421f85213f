#include "OfficeDocument.h"

#include "AtomicFile.h"
#include "EngineError.h"
#include "OfficeDocumentUno.h"
#include "SectionLayout.h"
#include "WordBinarySections.h"
#include "WriteFailureReason.h"

#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace css;

namespace office {

namespace {

std::string sectionWord(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " section" : " sections");
}

// The saving file's failures, worded as the engine words them, as this engine's own.
template <typename F> void asWriteFailure(F&& f)
{
    try {
        f();
    } catch (const engine::EngineError& e) {
        throw OfficeError(OfficeError::Kind::WriteFailed, e.what());
    }
}

} // namespace

void OfficeDocument::saveAs(const std::string& path, bool syncBeforeReplacing)
{
    engine::AtomicFile::Options options;
    options.syncBeforeReplacing = syncBeforeReplacing;
    std::optional<engine::AtomicFile> file;
    asWriteFailure([&] { file.emplace(path, options); });
    // LibreOffice writes into a folder of its own, so nothing of its making is ever left beside
    // the document; the result is then copied into our temporary file and renamed into place.
    static unsigned saves = 0;
    const std::string written = m_scratchFolder + "/saved-" + std::to_string(++saves);
    const struct Removed {
        const std::string& path;
        ~Removed() { ::unlink(path.c_str()); }
    } removed { written };
    guarded("saved", [&] {
        // Relative links are made from where the result goes, not from where LibreOffice writes
        // it (its writers of RTF, flat XML and Word 97 field codes take the latter all the same).
        const uno::Sequence<beans::PropertyValue> arguments = properties({
            { "FilterName", uno::Any(toOUString(m_format.exportFilter)) },
            { "Overwrite", uno::Any(true) },
            { "DocumentBaseURL", uno::Any(fileUrl(path)) },
        });
        // The result keeps the protection and the properties the document came with: storing a
        // document changed since it was loaded records a new last author, date and revision.
        protect(true);
        try {
            Reference<util::XModifiable>(m_uno->model, UNO_QUERY_THROW)->setModified(false);
            Reference<frame::XStorable>(m_uno->model, UNO_QUERY_THROW)->storeToURL(fileUrl(written), arguments);
        } catch (...) {
            protect(false);
            throw;
        }
        protect(false);
        keptSections(written);
        keptStructure(written, path);
    });
    asWriteFailure([&] {
        const struct Closed {
            int fd;
            ~Closed() { ::close(fd); }
        } in { ::open(written.c_str(), O_RDONLY | O_CLOEXEC) };
        if (in.fd < 0)
            throw engine::EngineError::make(engine::EngineError::Kind::WriteFailed, path,
                "what LibreOffice wrote cannot be read: " + engine::WriteFailureReason(errno));
        file->copyFrom(in.fd, "what LibreOffice wrote");
        file->commit();
    });
}

void OfficeDocument::keptStructure(const std::string& written, const std::string& destination) const
{
    // LibreOffice's writers do not keep every structure its readers take (sections merged,
    // even and odd pages or a first page of their own dropped): read the result back, and
    // rather fail than save a document changed beyond its headers and footers.
    const std::vector<SectionLayout> ours = SectionLayout::of(*m_uno);
    const rtl::Reference<OfficeInteraction> interaction = new OfficeInteraction;
    // Read as from where it goes, as a fresh open of the result reads its relative links.
    // Closed on the way out, with the document LibreOffice holds.
    const auto saved = std::make_unique<Uno>(
        Reference<frame::XModel>(m_uno->desktop->loadComponentFromURL(fileUrl(written), "_blank", 0,
                                     loadArguments(interaction, false, fileUrl(destination))),
            UNO_QUERY),
        m_uno->desktop, m_uno->context);
    if (!saved->model.is())
        throw OfficeError::about(
            OfficeError::Kind::WriteFailed, m_path, "could not be saved: LibreOffice cannot read back what it wrote.");
    const std::vector<SectionLayout> theirs = SectionLayout::of(*saved);
    // A section that shows no header or footer in the result is left to what its pages show;
    // any other difference is a change.
    std::size_t i = 0;
    while (i < ours.size() && i < theirs.size() && (theirs[i].showsNothing() || ours[i] == theirs[i]))
        ++i;
    if (ours.size() == theirs.size() && i == ours.size())
        return;
    std::string what;
    if (ours.size() != theirs.size()) {
        what = "it has " + sectionWord(ours.size()) + ", and LibreOffice would save " + sectionWord(theirs.size());
    } else {
        what = "LibreOffice would change how section " + std::to_string(i + 1) + " lays out its headers and footers (\""
            + ours[i].text() + "\" would become \"" + theirs[i].text() + "\")";
    }
    throw OfficeError::about(OfficeError::Kind::SectionsWouldChange, m_path,
        "cannot be saved as " + m_format.displayName + " without changing it: " + what + ".");
}

void OfficeDocument::keptSections(const std::string& written) const
{
    // LibreOffice has no Word sections of its own: it reads them into page styles and text areas
    // and makes sections again when it writes, not always as many. Its own read-back cannot see
    // that, as it merges the same way; the section tables of both files can.
    if (!m_wordSections)
        return;
    const auto theirs = word97::wordBinarySectionCount(written);
    std::string what;
    if (!theirs) {
        what = "LibreOffice wrote a file whose sections cannot be read back";
    } else if (*theirs != *m_wordSections) {
        Reference<text::XTextSectionsSupplier> supplier(m_uno->model, UNO_QUERY_THROW);
        const bool textAreas = supplier->getTextSections()->getElementNames().hasElements();
        what = "it has " + sectionWord(*m_wordSections) + ", and LibreOffice would save " + sectionWord(*theirs);
        if (textAreas && *theirs > *m_wordSections)
            what += " (it writes its protected or multi-column text areas as sections of their own)";
        else if (textAreas)
            what += " (it keeps sections that continue on the same page as text areas and merges them)";
    } else {
        return;
    }
    throw OfficeError::about(OfficeError::Kind::SectionsWouldChange, m_path,
        "cannot be saved as " + m_format.displayName + " without changing it: " + what + ".");
}

void OfficeDocument::exportCopy(const std::string& path, const std::string& filter) const
{
    guarded("exported", [&] {
        const uno::Sequence<beans::PropertyValue> arguments = properties({
            { "FilterName", uno::Any(toOUString(filter)) },
            { "Overwrite", uno::Any(true) },
        });
        Reference<frame::XStorable>(m_uno->model, UNO_QUERY_THROW)->storeToURL(fileUrl(path), arguments);
    });
}

} // namespace office
