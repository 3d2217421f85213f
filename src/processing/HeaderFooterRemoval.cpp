/*
 * Carries out one header or footer clearing pass over a file as a sequence of numbered steps.
 * Removal starts the word processor, opens the document (or takes over a held one) and checks
 * protection. It then switches the view, seeks the stories and empties them with removeStories.
 * Last, finish restores the view, picks the output path, and saves or holds the result. Steps
 * before the removal go through a StepTrap, which records failures and lets the pass go on; finish
 * runs without it. The PassResult gathered along the way reaches the caller, also when a failure
 * is thrown.
 */
#include "HeaderFooterRemoval.h"

#include "Failure.h"
#include "OptionsView.h"
#include "PathHelpers.h"
#include "RemovalContext.h"
#include "RemovalSteps.h"
#include "ResultPath.h"
#include "StepTrap.h"
#include "WordApplication.h"
#include "WordChecks.h"
#include "WordDocument.h"

#include <stdexcept>
#include <vector>

namespace {
enum class Kind { Header, Footer };

// Dereferences an object made by an earlier step; when that step failed and left it null, the step
// using it fails with this message instead.
template <class T> T& present(const std::shared_ptr<T>& object)
{
    if (!object)
        throw std::runtime_error("Object variable or With block variable not set");
    return *object;
}

// One pass over one file. Its step numbers come from kClearHeaderSteps or kClearFooterSteps, which
// also give the trap its label.
class Removal {
public:
    Removal(const QString& path, Kind kind, const RemovalContext& context)
        : m_path(path)
        , m_kind(kind)
        , m_steps(kind == Kind::Header ? kClearHeaderSteps : kClearFooterSteps)
        , m_context(context)
        , m_trap(context.ui, QLatin1String(m_steps.label), path)
    {
    }

    PassResult run()
    {
        const OptionsView& options = m_context.options;
        const RemovalSteps& n = m_steps;
        m_trap.step(n.createWord, [&] { m_word = CreateObject<WordApplication>(kWordClass); });
        m_trap.step(n.openDocument, [&] {
            WordApplication& word = present(m_word);
            // goesOnFromHeld makes this pass continue on the document an earlier pass held in
            // memory, instead of reading the file again.
            m_document = m_context.goesOnFromHeld ? word.ReopenHeldDocument(m_path) : word.DocumentsOpen(m_path);
        });
        // A protected document ends the pass. When no earlier step recorded a failure, the
        // protection itself becomes the failure, so the result still says why nothing was saved.
        if (m_trap.test(n.checkProtection, [&] { return CheckProtection(m_context.ui, m_document); })) {
            if (m_trap.firstFailure().isEmpty())
                failed(QStringLiteral("%1 is protected").arg(FileNameOfPath(m_path)), ReasonCode::PasswordProtected);
            return leave();
        }
        // The view type read here is put back by finish.
        m_trap.step(n.readViewType, [&] { m_viewType = present(m_word).ViewType(); });
        m_trap.step(n.setPrintView, [&] { present(m_word).SetViewType(QStringLiteral("3")); });
        m_trap.step(n.seekStories, [&] {
            present(m_document)
                .SetSeekView(
                    m_kind == Kind::Header ? WordDocument::SeekCurrentPageHeader : WordDocument::SeekCurrentPageFooter);
        });

        // A story that cannot be emptied fails the document: nothing is saved for it.
        bool removed = false;
        // Each option is tested as a step of its own. All pages walks every story; first page only
        // empties a single story, after giving the first page its own.
        if (m_trap.test(n.allPagesChosen, [&] { return options.allPages(); })) {
            removed = removeStories(n.allPages, kUnbounded);
        } else if (m_trap.test(n.firstPageOnlyChosen, [&] { return options.firstPageOnly(); })) {
            // A first page that could not be set apart has no story of its own to empty.
            if (m_trap.step(
                    n.setDifferentFirstPage, [&] { present(m_document).SetDifferentFirstPageHeaderFooter(true); }))
                removed = removeStories(n.firstPageOnly, 1);
        } else {
            m_trap.report(QStringLiteral("Neither \"Remove from all pages\" nor \"Remove from first page only\" is "
                                         "chosen; %1 was left as it is.")
                              .arg(FileNameOfPath(m_path)),
                n.firstPageOnlyChosen, ReasonCode::NoPageOption);
        }
        // Without a complete removal nothing is saved: the pass quits the word processor and
        // reports.
        if (!removed)
            return leave();

        // These run each step directly, so a failure in finish is thrown rather than recorded by
        // the trap.
        const auto unguarded = [](int, const std::function<void()>& action) { action(); };
        const auto unguardedTest = [](int, const std::function<bool()>& condition) { return condition(); };
        // After a clean removal, a failing finish starts over once; a second failure goes to the caller.
        if (!StepTrap::attempt([&] { finish(unguarded, unguardedTest); }, nullptr))
            finish(unguarded, unguardedTest);
        // Records the first failure the trap caught before the removal, if any, on a result that
        // may also say it was saved.
        failed(m_trap.firstFailure(), m_trap.firstReason());
        return m_result;
    }

    // What was saved so far, also when the finish passed a failure up.
    const PassResult& result() const { return m_result; }

private:
    static constexpr int kUnbounded = -1;

    // Empties the current story and walks on, `passes` times or, unbounded, to the walk's end.
    // The walk's normal end is not a failure; any other failure is reported with the step of
    // the call that failed (first the delete's step), and nothing is removed.
    bool removeStories(const RemovalSteps::Walk& walk, int passes)
    {
        // failedStep follows the walk, so the report names the call that failed: select, delete,
        // or moving on.
        int failedStep = walk.selectStory;
        int emptied = 0;
        EmptiedTypes types;
        QString description;
        ReasonCode reason = ReasonCode::None;
        const bool ok = StepTrap::attempt(
            [&] {
                WordDocument& doc = present(m_document);
                if (m_context.options.keepPageNumbers())
                    doc.SetKeepPageNumbers(true);
                for (int pass = 0; passes == kUnbounded || pass < passes; ++pass) {
                    failedStep = walk.selectStory;
                    doc.SelectionWholeStory();
                    failedStep = walk.deleteStory;
                    // The index is read before the delete and counted per slot; emptying a Default
                    // story and then a First story counts one of each.
                    const int index = doc.HeaderFooterIndex();
                    doc.SelectionDelete();
                    ++emptied;
                    types.count(static_cast<EmptiedTypes::Slot>(index));
                    failedStep = walk.nextStory;
                    try {
                        doc.NextHeaderFooter();
                    } catch (const Failure& f) {
                        // NoFurtherStory is the walk's normal end and leaves the attempt a
                        // success; any other failure here is reported.
                        if (f.number() == Failure::NoFurtherStory)
                            return;
                        throw;
                    }
                }
            },
            &description, &reason);
        if (!ok)
            m_trap.report(description, failedStep, reason);
        // A failed walk reports nothing as emptied, even if some stories were cleared before the
        // failure.
        m_result.storiesEmptied = ok ? emptied : 0;
        m_result.emptiedTypes = ok ? types : EmptiedTypes();
        return ok;
    }

    // Quits the word processor and, unless a failure was already set, fills the result with the
    // trap's first failure.
    PassResult leave()
    {
        m_trap.step(m_steps.quitWord, [&] { present(m_word).Quit(); });
        if (m_result.failure.isEmpty())
            failed(m_trap.firstFailure(), m_trap.firstReason());
        return m_result;
    }

    void failed(const QString& failure, ReasonCode reason)
    {
        m_result.failure = failure;
        // An empty description means no failure, so the reason is dropped with it.
        m_result.failureReason = failure.isEmpty() ? ReasonCode::None : reason;
    }

    template <typename Step, typename Test> void finish(Step step, Test test)
    {
        const OptionsView& options = m_context.options;
        const RemovalSteps& n = m_steps;
        step(n.seekMainDocument, [&] { present(m_document).SetSeekView(WordDocument::SeekMainDocument); });
        // Some step tables list a second seek back to the main document; it runs only when
        // present.
        if (n.seekMainDocumentAgain)
            step(*n.seekMainDocumentAgain, [&] { present(m_document).SetSeekView(WordDocument::SeekMainDocument); });
        step(n.restoreViewType, [&] { present(m_word).SetViewType(m_viewType); });
        step(n.turnAlertsOff, [&] { present(m_word).SetDisplayAlerts(false); });
        // The output path comes from whichever save option holds, tested in this order.
        if (test(n.saveToFolderChosen, [&] { return options.saveToFolder(); })) {
            step(n.outputInFolder, [&] { m_outputPath = ResultPath::inFolder(options, m_path); });
        } else if (test(n.saveBesideOriginalChosen, [&] { return options.saveBesideOriginal(); })) {
            step(n.outputOverOriginal, [&] { m_outputPath = ResultPath::overOriginal(m_path); });
        }
        step(n.saveAs, [&] {
            // When another pass follows, the result is held in memory under the output path
            // instead of being written; saved is true exactly when nothing is held.
            if (m_context.anotherPassFollows)
                m_result.held = present(m_word).HoldActiveDocument(m_outputPath);
            else
                present(m_word).ActiveDocumentSaveAs(m_outputPath);
            m_result.saved = !m_result.held;
            m_result.outputPath = m_outputPath;
        });
        step(n.quitWord, [&] { present(m_word).Quit(); });
    }

    const QString m_path;
    const Kind m_kind;
    const RemovalSteps& m_steps;
    const RemovalContext& m_context;
    StepTrap m_trap;
    std::shared_ptr<WordApplication> m_word;
    std::shared_ptr<WordDocument> m_document;
    QString m_viewType;
    QString m_outputPath;
    PassResult m_result;
};
}

namespace {
// Runs the pass and copies its answer into `result`. When a failure escapes, `result` first gets
// what the pass had recorded so far, such as a held or saved result, and then the failure is
// rethrown.
PassResult clear(const QString& path, Kind kind, const RemovalContext& context, PassResult* result)
{
    Removal removal(path, kind, context);
    try {
        const PassResult done = removal.run();
        if (result)
            *result = done;
        return done;
    } catch (...) {
        if (result)
            *result = removal.result();
        throw;
    }
}
}

PassResult ClearHeaderFromFile(const QString& path, const RemovalContext& context, PassResult* result)
{
    return clear(path, Kind::Header, context, result);
}

PassResult ClearFooterFromFile(const QString& path, const RemovalContext& context, PassResult* result)
{
    return clear(path, Kind::Footer, context, result);
}
