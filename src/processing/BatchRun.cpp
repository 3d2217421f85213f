/*
 * Runs the batch behind the start button. PushButton7_Click checks the list and the options, then
 * walks the listed documents in list order, updating progress. It hands each document to
 * processDocument, tells the host its outcome, and after the loop passes every saved output to
 * makeDurable. processDocument claims the document's output path, has the host prepare the
 * document, locks it, and runs the header pass and then the footer pass. Nearly every step runs
 * through the StepTrap, so a step that throws is reported by its step number instead of ending the
 * run.
 */
#include "BatchRun.h"

#include "BatchHost.h"
#include "DocumentLock.h"
#include "Failure.h"
#include "HeaderFooterRemoval.h"
#include "OptionsView.h"
#include "OutputClaims.h"
#include "PathHelpers.h"
#include "RemovalContext.h"
#include "ResultPath.h"
#include "RunScope.h"
#include "RunSteps.h"
#include "StepTrap.h"
#include "UserInteraction.h"
#include "WordChecks.h"

#include <cmath>

BatchRun::BatchRun(BatchHost& host)
    : m_host(host)
{
}

// Builds one document's outcome. Early refusals return through `settled`, and later results come
// from the passes. The caller's `current` is changed when a header pass is followed by a footer
// pass.
DocumentOutcome BatchRun::processDocument(
    StepTrap& trap, const RemovalContext& context, OutputClaims& claims, QString& current)
{
    const OptionsView& options = context.options;
    DocumentOutcome outcome;
    outcome.input = current;
    // Used only for refusals made before any pass runs. It tells the user with "skipped" or "not
    // changed" wording and returns a copy of the outcome as it stands.
    const auto settled = [&](DocumentOutcome::Status status, const QString& reason, ReasonCode code) {
        outcome.status = status;
        outcome.reason = reason;
        outcome.reasonCode = code;
        const QString said = status == DocumentOutcome::Status::Skipped ? QStringLiteral("%1 was skipped: %2.")
                                                                        : QStringLiteral("%1 was not changed: %2.");
        context.ui.message(said.arg(current, reason));
        return outcome;
    };
    QString resolved;
    // The claim reserves this document's output path within the run. A non-empty answer names the
    // clash, and `resolved` receives the resolved path that keys the lock below.
    if (const QString clash = claims.claim(current, ResultPath::of(options, current), &resolved); !clash.isEmpty())
        return settled(DocumentOutcome::Status::Skipped, clash, ReasonCode::Clash);
    // Starts as Unexpected, so a refusal for which prepareDocument sets no code still carries one.
    ReasonCode refusal = ReasonCode::Unexpected;
    if (const QString refused = m_host.prepareDocument(current, &refusal); !refused.isEmpty())
        return settled(DocumentOutcome::Status::Skipped, refused, refusal);

    // Another run of ours working on this document would lose one of the two edits.
    const DocumentLock lock = DocumentLock::ofResolved(resolved);
    // Not held, with a failure text, means the lock itself could not be made or taken, so the
    // document failed.
    if (!lock.held() && !lock.failure().isEmpty())
        return settled(DocumentOutcome::Status::Failed,
            QStringLiteral("it could not be locked against other runs: %1").arg(lock.failure()),
            ReasonCode::CannotLock);
    // Not held with no failure text means the lock stayed busy for the whole wait, so another run
    // has it and the document is only skipped.
    if (!lock.held())
        return settled(DocumentOutcome::Status::Skipped, QStringLiteral("another run of Clerestine is working on it"),
            ReasonCode::LockedByAnotherRun);

    // Each asked pass must save; the footer pass works only on what this run's header pass made
    // of the document (or, without a header pass, on the original), so a failed document is
    // reported once. With both passes, the header pass's result is held for the footer pass and
    // the document is written once, at the end: a document whose footer pass fails is left as it was.
    const auto pass = [&](int number, PassResult (*clear)(const QString&, const RemovalContext&, PassResult*),
                          const QString& path, const RemovalContext& passContext) {
        PassResult result;
        QString passedUp;
        ReasonCode passedUpReason = ReasonCode::None;
        // When the pass throws, the trap reports it under the pass's step number. The thrown text
        // becomes the failure only if the pass had not already recorded one of its own.
        if (!StepTrap::attempt([&] { clear(path, passContext, &result); }, &passedUp, &passedUpReason)) {
            trap.report(passedUp, number, passedUpReason);
            if (result.failure.isEmpty()) {
                result.failure = passedUp;
                result.failureReason = passedUpReason;
            }
        }
        // Counts are taken only from a pass that saved or held its result. Comparing `clear` with
        // ClearHeaderFromFile tells the header pass from the footer pass.
        if (result.saved || result.held) {
            (clear == &ClearHeaderFromFile ? outcome.headersEmptied : outcome.footersEmptied) = result.storiesEmptied;
            (clear == &ClearHeaderFromFile ? outcome.headerTypes : outcome.footerTypes) = result.emptiedTypes;
        }
        if (result.saved)
            outcome.output = result.outputPath;
        // The first reason recorded wins, so a header failure is never overwritten by the footer
        // pass.
        if (outcome.reason.isEmpty() && !result.failure.isEmpty()) {
            outcome.reason = result.failure;
            outcome.reasonCode = result.failureReason;
        }
        // A pass that neither saved nor held, and named no failure, still leaves a CannotSave
        // reason.
        if (outcome.reason.isEmpty() && !result.saved && !result.held) {
            outcome.reason = QStringLiteral("%1 could not be saved").arg(FileNameOfPath(path));
            outcome.reasonCode = ReasonCode::CannotSave;
        }
        return result;
    };

    bool headerAsked = false;
    PassResult header;
    if (trap.test(kRunSteps.headersChosen, [&] { return options.removeHeaders(); })) {
        headerAsked = true;
        RemovalContext headerContext = context;
        // Tells the header pass whether a footer pass follows, so it can hold its result for that
        // pass instead of writing it.
        headerContext.anotherPassFollows = options.removeFooters();
        header = pass(kRunSteps.clearHeaders, &ClearHeaderFromFile, current, headerContext);
        // With both passes asked, `current` is moved to the result's path: into the output folder,
        // or over the original.
        if (trap.test(kRunSteps.footersToo, [&] { return options.removeFooters(); })) {
            if (trap.test(kRunSteps.saveToFolderChosen, [&] { return options.saveToFolder(); }))
                trap.step(kRunSteps.resultInFolder, [&] { current = ResultPath::inFolder(options, current); });
            else if (trap.test(kRunSteps.saveBesideOriginalChosen, [&] { return options.saveBesideOriginal(); }))
                trap.step(kRunSteps.resultOverOriginal, [&] { current = ResultPath::overOriginal(current); });
        }
    }
    // Without a header pass, the footer pass works on the original. Otherwise it runs only after a
    // header pass that saved or held without failure, and it works on that pass's output path.
    if (trap.test(kRunSteps.footersChosen, [&] { return options.removeFooters(); })) {
        if (!headerAsked)
            pass(kRunSteps.clearFooters, &ClearFooterFromFile, current, context);
        else if ((header.saved || header.held) && header.failure.isEmpty()) {
            RemovalContext footerContext = context;
            // Tells the footer pass that the header result was held rather than written.
            footerContext.goesOnFromHeld = header.held;
            pass(kRunSteps.clearFooters, &ClearFooterFromFile, header.outputPath, footerContext);
        }
    }
    // Any recorded reason makes the document Failed, even when one pass saved.
    outcome.status = outcome.reason.isEmpty() ? DocumentOutcome::Status::Done : DocumentOutcome::Status::Failed;
    // What a held header pass emptied counts only once it is saved.
    if (outcome.output.isEmpty()) {
        // Nothing saved means nothing emptied counts. For example, a header pass that held two
        // emptied stories, followed by a failed footer pass, reports zero.
        outcome.headersEmptied = outcome.footersEmptied = 0;
        outcome.headerTypes = outcome.footerTypes = EmptiedTypes();
    }
    return outcome;
}

void BatchRun::PushButton7_Click()
{
    UserInteraction& ui = m_host.ui();
    const OptionsView& options = m_host.options();
    StepTrap trap(ui, QLatin1String(kRunSteps.label));
    const RemovalContext context { ui, options };
    // Within this scope, DocumentLock finds and checks its lock folder once for all documents of
    // the run.
    const RunScope run;

    // letEventsRun below lets the window take events mid-run, so a second click arrives here and
    // returns at once.
    if (trap.test(kRunSteps.runInProgress, [&] { return m_runInProgress; }))
        return;
    trap.step(kRunSteps.markRunInProgress, [&] { m_runInProgress = true; });

    // Picks the closing message. Declined has none, because the user already answered the warning
    // about Word.
    enum class End { Done, NothingToRemove, NoFolder, NoFiles, Declined };
    End end = End::Done;
    // The checks run in order, and the first one that fails decides `end`. Saving beside the
    // original passes the folder check even when no output folder exists.
    if (!trap.test(kRunSteps.anyDocuments, [&] { return m_host.EntryCount() > 0; }))
        end = End::NoFiles;
    else if (!trap.test(kRunSteps.outputFolderExists,
                 [&] { return IsFolder(options.outputFolder()) || options.saveBesideOriginal(); }))
        end = End::NoFolder;
    else if (!trap.test(kRunSteps.wordNotOpen, [&] { return !WarnIfWordOpen(ui); }))
        end = End::Declined;
    else if (!trap.test(
                 kRunSteps.somethingToRemove, [&] { return options.removeHeaders() || options.removeFooters(); }))
        end = End::NothingToRemove;

    if (end == End::Done) {
        int n = 0;
        trap.step(kRunSteps.countDocuments, [&] { n = m_host.EntryCount(); });
        QStringList listed;
        // Each path is fetched on its own with no error text, so an entry that cannot be read is
        // left out of the claims instead of ending the listing.
        for (int i = 1; i <= n; ++i)
            StepTrap::attempt([&] { listed << m_host.EntryPath(i); }, nullptr);
        OutputClaims claims(listed);
        QStringList written;
        QString current;
        // Entries are numbered from 1, as EntryPath takes them.
        for (int i = 1; i <= n; ++i) {
            // A list that shrank under the run has nothing more to give.
            if (!trap.step(kRunSteps.nextDocument, [&] { current = m_host.EntryPath(i); }))
                break;
            // The count is read afresh for each document, and a count of zero throws through the
            // trap with code 11. The value is floor(i / count × 100): the 3rd of 8 gives 37, and
            // the last gives 100.
            trap.step(kRunSteps.progressValue, [&] {
                const int count = m_host.EntryCount();
                if (count <= 0)
                    throw Failure(QStringLiteral("Division by zero"), 11);
                m_host.setProgressValue(static_cast<int>(std::floor(static_cast<double>(i) / count * 100)));
            });
            trap.step(kRunSteps.progressText,
                [&] { m_host.setProgressText(QStringLiteral("Processing: ") + FileNameOfPath(current)); });
            trap.step(kRunSteps.letEventsRun, [&] { m_host.letEventsRun(); });
            trap.step(kRunSteps.busyPointer, [&] { m_host.setBusyPointer(true); });
            // May move `current` to the result path, which only this iteration uses.
            const DocumentOutcome outcome = processDocument(trap, context, claims, current);
            if (!outcome.output.isEmpty())
                written << outcome.output;
            m_host.documentFinished(outcome);
            trap.step(kRunSteps.busyPointerAgain, [&] { m_host.setBusyPointer(true); });
        }
        // Saves that replaced only this run's own results were not synced one by one.
        for (const QString& failure : m_host.makeDurable(written))
            ui.message(failure);
        m_host.loopOver();
        trap.step(kRunSteps.pointerBack, [&] { m_host.setBusyPointer(false); });
        trap.step(kRunSteps.progressValueReset, [&] { m_host.setProgressValue(0); });
        trap.step(kRunSteps.progressTextReset, [&] { m_host.setProgressText(QStringLiteral("Progress Bar")); });
        trap.step(kRunSteps.sayDone, [&] { ui.message(QStringLiteral("Done.")); });
    } else if (end == End::NothingToRemove) {
        trap.step(kRunSteps.sayNothingToRemove,
            [&] { ui.message(QStringLiteral("Please choose to remove headers, footers or both.")); });
    } else if (end == End::NoFolder) {
        trap.step(kRunSteps.sayNoFolder,
            [&] { ui.message(QStringLiteral("Folder does not exist. Please select another folder.")); });
    } else if (end == End::NoFiles) {
        trap.step(kRunSteps.sayNoFiles, [&] { ui.message(QStringLiteral("No files added.")); });
    }
    // Runs whatever `end` was, Declined included, so every run that got past the in-progress check
    // clears the flag.
    trap.step(kRunSteps.markRunOver, [&] { m_runInProgress = false; });
}
