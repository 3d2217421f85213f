/*
 * Builds the dry-run description of one document: whether the run would refuse it, which engine
 * would edit it, and which headers and footers it would empty, each with a short excerpt and
 * counted by type as the real run counts them. The route for the path decides the engine. For Word
 * 97, RTF and OpenDocument, the edits the run would make are first replayed on a copy in memory
 * that is never saved, to learn whether our engine would decline; only if not is the document
 * described natively. A decline leads either to a refusal, when only our engine was chosen, or to
 * a LibreOffice read-only inspection plus a note. Nothing here writes to the document.
 */
#include "DocumentPreview.h"

#include "BinaryDocument.h"
#include "Document.h"
#include "DocumentRoute.h"
#include "EngineError.h"
#include "EngineFailure.h"
#include "FileNameCodec.h"
#include "OdfDocument.h"
#include "RtfDocument.h"
#include "WordMlDocument.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeConnection.h"
#include "OfficeDocument.h"
#include "OfficeError.h"
#include "OfficeFailure.h"
#include "OfficeInstallation.h"
#include "OfficeWordApplication.h"
#endif

namespace {
using engine::StoryKind;
using engine::StoryRef;
using engine::StorySlot;

// Marks the preview refused with its reason; a later call replaces the reason and code of an
// earlier one.
void refuse(DocumentPreview& preview, const QString& reason, ReasonCode code)
{
    preview.refused = true;
    preview.reason = reason;
    preview.reasonCode = code;
}

// Text longer than 60 characters is cut to 57 and given "...", so a quoted excerpt is never more
// than 60 characters inside its quotes.
constexpr int kExcerptLength = 60;

// Any slot that is neither First nor Even is named "default".
QString typeName(StorySlot slot)
{
    switch (slot) {
    case StorySlot::First:
        return QStringLiteral("first");
    case StorySlot::Even:
        return QStringLiteral("even");
    case StorySlot::Default:
        break;
    }
    return QStringLiteral("default");
}

// Its excerpt from what it shows: text first, then what else is there.
void excerpt(DocumentPreview::Story& story, const std::string& text, const std::vector<std::string>& features)
{
    QStringList parts;
    const QString simple = QString::fromStdString(text).simplified();
    if (!simple.isEmpty())
        parts << QLatin1Char('"')
                + (simple.size() > kExcerptLength ? simple.left(kExcerptLength - 3) + QStringLiteral("...") : simple)
                + QLatin1Char('"');
    for (const std::string& feature : features)
        parts << QString::fromStdString(feature);
    // A story shows something if it has text or any feature: text "  Page 3 " with feature "field
    // PAGE" gives "\"Page 3\", field PAGE"; no text and no features gives "blank" with shows
    // false.
    story.shows = !parts.isEmpty();
    story.excerpt = story.shows ? parts.join(QStringLiteral(", ")) : QStringLiteral("blank");
}

// Sections are numbered from 1 for display (section 0 becomes 1); keepsPageNumber is only asked of
// the document when the option was given.
template <class Doc> DocumentPreview::Story describe(const Doc& document, const StoryRef& ref, bool keepPageNumbers)
{
    DocumentPreview::Story story;
    story.section = ref.section + 1;
    story.kind = ref.kind == StoryKind::Header ? QStringLiteral("header") : QStringLiteral("footer");
    story.type = typeName(ref.slot);
    excerpt(story, document.storyText(ref), document.storyFeatures(ref));
    story.keepsPageNumber = keepPageNumbers && document.storyPrintsPageNumber(ref);
    return story;
}
}

// Any kind other than "header" is counted from the footer types.
int DocumentPreview::count(const QString& kind) const
{
    const EmptiedTypes& t = kind == QLatin1String("header") ? headerTypes : footerTypes;
    return t.first + t.even + t.primary;
}

namespace {

// The stories either engine of ours would empty, described as the run would count them.
template <class Doc>
void describeNative(DocumentPreview& preview, const Doc& document, const DocumentPreview::Request& request)
{
    // Set before the protection check, so a document refused for its password still counts as
    // inspected.
    preview.inspected = true;
    if (document.protection() != engine::Protection::None) {
        if (document.protectionNeedsPassword()) {
            refuse(preview, QStringLiteral("it is protected with a password"), ReasonCode::PasswordProtected);
            return;
        }
        preview.notes << QStringLiteral("its protection (without a password) is kept in the result");
    }
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
        if (!(kind == StoryKind::Header ? request.headers : request.footers))
            continue;
        // Only the first section is looked at: its First story when that section has a different
        // first page, else its Default story, since that is what the first page shows. Either way
        // it is listed and counted as "first".
        if (request.firstPageOnly) {
            const StorySlot slot = document.differentFirstPage(0) ? StorySlot::First : StorySlot::Default;
            DocumentPreview::Story story = describe(document, StoryRef { 0, kind, slot }, request.keepPageNumbers);
            story.type = QStringLiteral("first");
            preview.stories.push_back(story);
            (kind == StoryKind::Header ? preview.headerTypes : preview.footerTypes).count(EmptiedTypes::Slot::First);
            continue;
        }
        // Otherwise each story the document shows is listed, and Default slots are counted as
        // Primary.
        for (const StoryRef& ref : document.shownStories(kind)) {
            preview.stories.push_back(describe(document, ref, request.keepPageNumbers));
            (kind == StoryKind::Header ? preview.headerTypes : preview.footerTypes)
                .count(ref.slot == StorySlot::First   ? EmptiedTypes::Slot::First
                        : ref.slot == StorySlot::Even ? EmptiedTypes::Slot::Even
                                                      : EmptiedTypes::Slot::Primary);
        }
    }
}

// Why the Word 97 engine would hand the run's work on this document to LibreOffice; "" if it would
// not. First page only edits a copy in memory, never saved, as the run would: the second kind's
// pass sees what the first one made.
QString word97Refusal(const word97::BinaryDocument& document, const DocumentPreview::Request& request)
{
    // The scratch copy is opened from the file once, on first need, and shared by both kinds, so
    // the footer pass sees the header pass's changes as the real run would.
    std::unique_ptr<word97::BinaryDocument> scratch;
    for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
        if (!(kind == StoryKind::Header ? request.headers : request.footers))
            continue;
        if (request.firstPageOnly) {
            if (!scratch)
                scratch = word97::BinaryDocument::open(document.path());
            // Each step is checked before it is made: first whether a distinct first page can be
            // set up, then whether its First story can be cleared; the first reason found is
            // returned.
            std::string why = scratch->firstPageRefusal(0, kind, request.keepPageNumbers);
            if (!why.empty())
                return QString::fromStdString(why);
            scratch->setDifferentFirstPage(0, kind, request.keepPageNumbers);
            const StoryRef first { 0, kind, StorySlot::First };
            why = scratch->clearRefusal(first, request.keepPageNumbers, true);
            if (!why.empty())
                return QString::fromStdString(why);
            scratch->clearStory(first, request.keepPageNumbers, true);
            continue;
        }
        // For a full run the document is only asked, story by story, whether it would refuse;
        // nothing is edited.
        for (const StoryRef& ref : document.shownStories(kind)) {
            const std::string why = document.clearRefusal(ref, request.keepPageNumbers, false);
            if (!why.empty())
                return QString::fromStdString(why);
        }
    }
    return {};
}

// Why the RTF or OpenDocument engine would hand the run's work on this document to LibreOffice;
// "" if it would not. The run's own edits, made to a copy in memory that is never saved, tell.
template <class Doc> QString scratchRefusal(const std::string& file, const DocumentPreview::Request& request)
{
    // Opened outside the try, so an error while opening reaches the caller unchanged.
    const auto scratch = Doc::open(file);
    try {
        for (const StoryKind kind : { StoryKind::Header, StoryKind::Footer }) {
            if (!(kind == StoryKind::Header ? request.headers : request.footers))
                continue;
            if (request.firstPageOnly) {
                scratch->setDifferentFirstPage(0);
                scratch->clearStory(StoryRef { 0, kind, StorySlot::First }, request.keepPageNumbers);
                continue;
            }
            for (const StoryRef& ref : scratch->shownStories(kind))
                scratch->clearStory(ref, request.keepPageNumbers);
        }
    } catch (const engine::EngineError& e) {
        // Only an Unsupported error becomes a decline reason; any other kind is rethrown for the
        // caller to judge.
        if (e.kind() != engine::EngineError::Kind::Unsupported)
            throw;
        return QString::fromStdString(e.what());
    }
    return {};
}
}

DocumentPreview DocumentPreview::of(const QString& path, const Request& request)
{
    DocumentPreview preview;
    const DocumentRoute route = DocumentRoute::of(path, request.engine);
    // LibreOffice formats skip our engines entirely.
    if (route.engine == DocumentRoute::Engine::Office) {
        ofOffice(preview, path, request);
        return preview;
    }
    using Kind = engine::EngineError::Kind;
    // One of our engines: `native` describes the document into the preview and answers "", or
    // answers why the engine declines it; then what LibreOffice would do, and a note that says so.
    const auto ours = [&](const std::function<QString()>& native, std::initializer_list<Kind> handedOver) {
        QString declined;
        // Unsupported is the code used when native returns a reason instead of throwing.
        ReasonCode declinedReason = ReasonCode::Unsupported;
        try {
            declined = native();
            if (declined.isEmpty())
                return preview;
        } catch (const engine::EngineError& e) {
            // Error kinds outside handedOver are not given to LibreOffice; the document is refused
            // with that error's own reason.
            if (std::find(handedOver.begin(), handedOver.end(), e.kind()) == handedOver.end()) {
                refuse(preview, QString::fromStdString(e.what()), ReasonOf(e));
                return preview;
            }
            declined = QString::fromStdString(e.what());
            declinedReason = ReasonOf(e);
        }
        // With "--engine own" a decline ends as a refusal that quotes our engine's reason.
        if (!route.officeTakesOver) {
            refuse(preview,
                QStringLiteral("Clerestine's own engine declines it (%1), and only that engine was chosen")
                    .arg(declined),
                declinedReason);
            return preview;
        }
        // The LibreOffice inspection fills the preview first, so the note about our engine's
        // decline follows its notes.
        ofOffice(preview, path, request);
        preview.notes << QStringLiteral("Clerestine's own engine declines it (%1); LibreOffice rewrites the whole file")
                             .arg(declined);
        return preview;
    };
    if (route.engine == DocumentRoute::Engine::Word97)
        return ours(
            [&] {
                // The refusal check runs before describing, so a document our engine would decline
                // gets no stories or note from that engine.
                const auto document = word97::BinaryDocument::open(FileNameCodec::encodeStd(path));
                const QString declined = word97Refusal(*document, request);
                if (declined.isEmpty()) {
                    describeNative(preview, *document, request);
                    preview.notes << QStringLiteral("a Word 97 document, edited by Clerestine's own engine");
                }
                return declined;
            },
            { Kind::Unsupported, Kind::Encrypted, Kind::Damaged });
    if (route.engine == DocumentRoute::Engine::Rtf)
        return ours(
            [&] {
                const std::string file = FileNameCodec::encodeStd(path);
                const QString declined = scratchRefusal<rtf::RtfDocument>(file, request);
                if (declined.isEmpty()) {
                    describeNative(preview, *rtf::RtfDocument::open(file), request);
                    preview.notes << QStringLiteral("an RTF document, edited by Clerestine's own engine");
                }
                return declined;
            },
            { Kind::Unsupported });
    if (route.engine == DocumentRoute::Engine::WordMl)
        return ours(
            [&] {
                // Word 2003 XML has no scratch replay: only an Unsupported error while opening or
                // describing hands it over.
                describeNative(preview, *wordml::WordMlDocument::open(FileNameCodec::encodeStd(path)), request);
                preview.notes << QStringLiteral("a Word 2003 XML document, edited by Clerestine's own engine");
                return QString();
            },
            { Kind::Unsupported });
    if (route.engine == DocumentRoute::Engine::Odf)
        return ours(
            [&] {
                const std::string file = FileNameCodec::encodeStd(path);
                const QString declined = scratchRefusal<odf::OdfDocument>(file, request);
                if (declined.isEmpty()) {
                    describeNative(preview, *odf::OdfDocument::open(file), request);
                    preview.notes << QStringLiteral("an OpenDocument text, edited by Clerestine's own engine");
                }
                return declined;
            },
            { Kind::Unsupported });
    // Every remaining route is described directly, with no LibreOffice fallback: any engine error
    // refuses the document.
    try {
        const auto document = engine::Document::open(FileNameCodec::encodeStd(path));
        describeNative(preview, *document, request);
    } catch (const engine::EngineError& e) {
        refuse(preview, QString::fromStdString(e.what()), ReasonOf(e));
    }
    return preview;
}

void DocumentPreview::ofOffice(DocumentPreview& preview, const QString& path, const Request& request)
{
#ifdef CLERESTINE_HAVE_OFFICE
    const std::optional<std::string> program = office::OfficeInstallation::find();
    // Without an installed LibreOffice the document is refused, naming its format.
    if (!program) {
        refuse(preview,
            QStringLiteral("it is %1; LibreOffice is needed for this format and it is not installed")
                .arg(DocumentRoute::of(path).description),
            ReasonCode::OfficeNotInstalled);
        return;
    }
    OfficeWordApplication::endOfficeWithProgram();
    try {
        const auto document = office::OfficeDocument::openToRead(
            office::OfficeConnection::shared(*program, request.officeCallLimit), FileNameCodec::encodeStd(path));
        // decidedOnSave is set because, through LibreOffice, whether the result keeps its sections
        // and layout shows only when saving, so the outcome can only be "would-try".
        preview.inspected = true;
        preview.decidedOnSave = true;
        preview.notes << QStringLiteral("%1, handled through LibreOffice")
                             .arg(QString::fromStdString(document->format().displayName));
        const int protection = document->protection();
        // Password-protected tracked changes refuse the document; form protection only adds a
        // note.
        if (protection == office::OfficeDocument::TrackedChanges) {
            refuse(preview, QStringLiteral("its tracked changes are protected with a password"),
                ReasonCode::PasswordProtected);
            return;
        }
        if (protection == office::OfficeDocument::Forms)
            preview.notes << QStringLiteral("its protection (without a password) is kept in the result");
        // Numbers page styles in the order they are first met, across headers and footers: styles
        // "Standard", "First Page", "Standard" get 1, 2, 1, because emplace keeps an existing
        // number.
        std::map<std::string, int> sections; // page style -> its number, in the order met
        for (const office::Band band : { office::Band::Header, office::Band::Footer }) {
            if (!(band == office::Band::Header ? request.headers : request.footers))
                continue;
            std::vector<office::OfficeStory> stories = document->shownStories(band);
            // First page only keeps at most the first story shown.
            if (request.firstPageOnly)
                stories.resize(std::min<std::size_t>(stories.size(), 1));
            // Per band, each (page style, type) pair is listed once even if several stories or
            // views share it; the count above is made once per story, before this filter.
            std::set<std::pair<std::string, std::string>> listed;
            for (const office::OfficeStory& story : stories) {
                // Counted as the run counts them: a page style's texts are one story.
                (band == office::Band::Header ? preview.headerTypes : preview.footerTypes)
                    .count(story.firstPageOnly || request.firstPageOnly ? EmptiedTypes::Slot::First
                                                                        : EmptiedTypes::Slot::Primary);
                const int section
                    = sections.emplace(story.pageStyle, static_cast<int>(sections.size()) + 1).first->second;
                for (const office::OfficeStoryView& view : document->describeStory(band, story)) {
                    // With first page only, every view is labelled "first", so the set above lists
                    // only one view per page style.
                    const std::string type = request.firstPageOnly ? std::string("first") : view.type;
                    if (!listed.insert({ story.pageStyle, type }).second)
                        continue;
                    // With --keep-page-numbers, one view that cannot keep its page number refuses
                    // the whole document and stops at once; stories already listed stay in the
                    // preview.
                    if (request.keepPageNumbers && !view.cannotKeep.empty()) {
                        refuse(preview,
                            QStringLiteral("\"%1\" cannot keep its page numbers: %2.")
                                .arg(path, QString::fromStdString(view.cannotKeep)),
                            ReasonCode::CannotKeepPageNumbers);
                        return;
                    }
                    Story out;
                    out.section = section;
                    out.kind = band == office::Band::Header ? QStringLiteral("header") : QStringLiteral("footer");
                    out.type = QString::fromStdString(type);
                    excerpt(out, view.text, view.features);
                    // The page-number test reads the view's feature names, matching the same three
                    // fields the run keeps.
                    out.keepsPageNumber = request.keepPageNumbers
                        && std::any_of(view.features.begin(), view.features.end(), [](const std::string& f) {
                               return f == "field PAGE" || f == "field NUMPAGES" || f == "field SECTIONPAGES";
                           });
                    preview.stories.push_back(out);
                }
            }
        }
    } catch (const office::OfficeError& e) {
        // A LibreOffice error during inspection refuses the document with that error's reason.
        refuse(preview, QString::fromStdString(e.what()), ReasonOf(e));
    }
#else
    // A build without the LibreOffice engine refuses every document routed here, naming its
    // format.
    refuse(preview,
        QStringLiteral("it is %1; this build has no LibreOffice engine for it")
            .arg(DocumentRoute::of(path).description),
        ReasonCode::OfficeNotInstalled);
#endif
}
