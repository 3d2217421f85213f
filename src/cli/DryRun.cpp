/*
 * Walks the journal's pending documents in journal order and, for each, applies the batch run's
 * skip checks (clashing outputs, an existing backup), then reads a DocumentPreview and checks
 * writability to decide whether it would be done, tried or refused. Each outcome is recorded
 * between the journal's enter() and leave(), printed on the output stream with its stories and
 * notes, and followed by afterEach. The word processor check runs once, before any document.
 */
#include "DryRun.h"

#include "CliOptions.h"
#include "DocumentPreview.h"
#include "FileNameCodec.h"
#include "OutputClaims.h"
#include "PathHelpers.h"
#include "ResultPath.h"
#include "RunJournal.h"
#include "WordChecks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {
// The reason given to every WouldTry outcome, in place of any refusal text.
const QString kDecidedOnSave = QStringLiteral(
    "LibreOffice would save it, and only its save tells whether the sections and page layout are kept");

// The path goes back to bytes through FileNameCodec::encode before access() with W_OK; only a
// return of 0 counts as writable, so any error means not writable.
bool writable(const QString& path)
{
    return ::access(FileNameCodec::encode(path).constData(), W_OK) == 0;
}
}

DryRun::DryRun(UserInteraction& ui, const CliOptions& options, RunJournal& journal, QTextStream& out)
    : m_ui(ui)
    , m_options(options)
    , m_journal(journal)
    , m_out(out)
{
}

void DryRun::run(const std::function<void()>& afterEach)
{
    // Pending indexes in journal order, and in `listed` their inputs, which OutputClaims gets
    // whole before any document is claimed.
    std::vector<int> pending;
    QStringList listed;
    for (int i = 0; i < m_journal.size(); ++i) {
        if (m_journal.entry(i).status == RunJournal::Status::Pending) {
            pending.push_back(i);
            listed << m_journal.entry(i).input;
        }
    }
    // The real run asks first; declined, it does nothing, and the journal says why.
    if (pending.empty() || WarnIfWordOpen(m_ui))
        return;

    OutputClaims claims(listed);
    for (const int index : pending) {
        QElapsedTimer clock;
        clock.start();
        m_journal.enter(index);
        const QString document = m_journal.currentPath();
        const QString result = ResultPath::of(m_options, document);
        const QString backupSuffix = m_options.request().backupSuffix;
        DocumentOutcome outcome;
        outcome.input = document;
        outcome.status = RunJournal::Status::Skipped;
        // An empty string from claim() means the document may take that result; otherwise it is
        // the skip reason. Clash is set up front and only counts when that reason is non-empty;
        // the backup check replaces it.
        outcome.reason = claims.claim(document, result);
        outcome.reasonCode = ReasonCode::Clash;
        // Checked only when there is no clash and a suffix is set: with ".bak", an existing
        // "a.docx.bak" skips "a.docx".
        if (outcome.reason.isEmpty() && !backupSuffix.isEmpty() && PathExists(document + backupSuffix)) {
            outcome.reason = QStringLiteral("its backup %1 already exists").arg(document + backupSuffix);
            outcome.reasonCode = ReasonCode::BackupNotMade;
        }
        // Skipped documents are never opened for a preview.
        if (!outcome.reason.isEmpty()) {
            m_journal.record(outcome);
            m_out << FileNameCodec::visible(document + QStringLiteral(": would be skipped: ") + outcome.reason) << '\n';
        } else {
            DocumentPreview::Request asked;
            asked.headers = m_options.removeHeaders();
            asked.footers = m_options.removeFooters();
            asked.firstPageOnly = m_options.firstPageOnly();
            asked.keepPageNumbers = m_options.keepPageNumbers();
            asked.engine = m_options.request().engine;
            asked.officeCallLimit = std::chrono::seconds(m_options.request().timeoutSeconds);
            const DocumentPreview preview = DocumentPreview::of(document, asked);
            QString refusal = preview.reason;
            ReasonCode refusalCode = preview.reasonCode;
            // The preview's own refusal comes first; beside-original saves also need both the file
            // and its folder writable.
            if (!preview.refused && m_options.saveBesideOriginal()
                && (!writable(document) || !writable(QFileInfo(document).path()))) {
                refusal = QStringLiteral("it cannot be replaced: it or its folder is not writable");
                refusalCode = ReasonCode::CannotReplace;
            }
            const bool refused = !refusal.isEmpty();
            // Tried only when nothing refuses it and the outcome hangs on LibreOffice's save.
            const bool tried = !refused && preview.decidedOnSave;
            const QString why = tried ? kDecidedOnSave : refusal;
            outcome.status = refused ? RunJournal::Status::Failed
                : tried              ? RunJournal::Status::WouldTry
                                     : RunJournal::Status::WouldDo;
            outcome.output = refused ? QString() : result;
            outcome.reason = why;
            outcome.reasonCode = refused ? refusalCode : tried ? ReasonCode::DecidedOnSave : ReasonCode::None;
            // The counts come from the preview even for a refused document.
            outcome.headersEmptied = preview.count(QStringLiteral("header"));
            outcome.footersEmptied = preview.count(QStringLiteral("footer"));
            outcome.headerTypes = preview.headerTypes;
            outcome.footerTypes = preview.footerTypes;
            m_journal.record(outcome);
            if (refused)
                m_out << FileNameCodec::visible(document + QStringLiteral(": would be refused: ") + refusal) << '\n';
            else if (tried)
                m_out << FileNameCodec::visible(document + QStringLiteral(": would be tried -> ") + result
                    + QStringLiteral(" (") + why + QLatin1Char(')'))
                      << '\n';
            else
                m_out << FileNameCodec::visible(document + QStringLiteral(": would be done -> ") + result) << '\n';
            // A story in section 2, a default footer showing a picture with page numbers kept,
            // prints "  section 2 footer default: picture; keeps page number".
            for (const DocumentPreview::Story& story : preview.stories)
                m_out << QStringLiteral("  section %1 %2 %3: %4%5\n")
                             .arg(QString::number(story.section), story.kind, story.type, story.excerpt,
                                 story.keepsPageNumber ? QStringLiteral("; keeps page number") : QString());
            // Each note goes both to the output and into the journal as a Note.
            for (const QString& note : preview.notes) {
                m_out << QStringLiteral("  note: ") << FileNameCodec::visible(note) << '\n';
                m_journal.said(RunJournal::Said::Note, note);
            }
        }
        // The time covers the checks and the preview; the flush puts this document's lines out
        // before afterEach runs.
        m_journal.setTime(clock.elapsed());
        m_journal.leave();
        m_out.flush();
        afterEach();
    }
}
