/*
 * Parses and checks the options that shape what a run leaves behind (report file, kept folder
 * tree, backups, dry run, kept page numbers, engine choice), and supplies their help and notes
 * text. parseRunOption is called per argument during parsing and only records values;
 * checkRunOptions runs afterwards, once the whole command line is known, because its rules depend
 * on other options such as --out and --in-place. Both report a fault through refuse, which makes
 * the whole command line BadArguments. The report path is turned absolute here, so the run writes
 * to the file that was checked.
 */
#include "CommandLine.h"

#include "FileNameCodec.h"
#include "PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

// The options that shape what a run leaves behind, kept apart from the general ones.

bool CommandLine::parseRunOption(const QStringList& arguments, qsizetype& i, bool& taken)
{
    // A value may be inline or the next argument: for "--report=run.csv" name is "--report" and
    // the value is "run.csv"; for "--report run.csv" name is the whole argument and i is moved on
    // to "run.csv".
    const QString& argument = arguments[i];
    const QString name = argument.section(QLatin1Char('='), 0, 0);
    const bool inlineValue = argument.contains(QLatin1Char('='));
    // Set first so every matched branch, including a refusal, tells the caller the argument was
    // this function's; only the fall-through case below clears it.
    taken = true;
    // The flag options are matched on the whole argument, so a form such as "--dry-run=x" is not
    // taken here.
    if (argument == QLatin1String("--keep-tree")) {
        m_request.keepTree = true;
        return true;
    }
    if (argument == QLatin1String("--dry-run")) {
        m_request.dryRun = true;
        return true;
    }
    if (argument == QLatin1String("--keep-page-numbers")) {
        m_request.keepPageNumbers = true;
        return true;
    }
    // A later --engine replaces an earlier one, unlike --report and --backup, which refuse a
    // second use.
    if (name == QLatin1String("--engine")) {
        // With no inline value and no argument after it, reading arguments[i + 1] would go past
        // the list, so this is refused before the value is read.
        if (!inlineValue && i + 1 >= arguments.size())
            return refuse(QStringLiteral("--engine needs own-first, own or libreoffice"));
        const auto engine = EngineChoiceNamed(inlineValue ? argument.section(QLatin1Char('='), 1) : arguments[++i]);
        if (!engine)
            return refuse(QStringLiteral("--engine needs own-first, own or libreoffice"));
        m_request.engine = *engine;
        return true;
    }
    // Anything else is left to the general options; returning true with taken false means "not
    // mine", not "accepted".
    if (name != QLatin1String("--report") && name != QLatin1String("--backup")) {
        taken = false;
        return true;
    }
    // One reference serves both options, so the duplicate and empty-value checks below are shared
    // and the value lands in the right field.
    QString& target = name == QLatin1String("--report") ? m_request.reportFile : m_request.backupSuffix;
    // A non-empty field means the option was already given, which is how a repeat is caught;
    // "--report=a.csv --report b.csv" is refused on the second.
    if (!target.isEmpty())
        return refuse(QStringLiteral("%1 is given more than once").arg(name));
    if (!inlineValue && i + 1 >= arguments.size())
        return refuse(QStringLiteral("%1 needs a value").arg(name));
    target = inlineValue ? argument.section(QLatin1Char('='), 1) : arguments[++i];
    // An empty value is refused whether it is inline ("--backup=") or a separate empty argument,
    // so an empty field keeps meaning "not given".
    if (target.isEmpty())
        return refuse(QStringLiteral("%1 needs a value").arg(name));
    return true;
}

// Cross-option rules that need the whole command line; called after parsing, and the first rule
// broken ends the check with its own message.
bool CommandLine::checkRunOptions()
{
    CliRequest& r = m_request;
    if (r.keepTree && !m_outGiven)
        return refuse(QStringLiteral("--keep-tree needs --out DIR"));
    // A suffix such as ".bak" turns "x.docx" into "x.docx.bak" beside it; a "/" would put the
    // backup in another folder, so it is refused.
    if (!r.backupSuffix.isEmpty()) {
        if (!r.inPlace)
            return refuse(QStringLiteral("--backup needs --in-place"));
        if (r.backupSuffix.contains(QLatin1Char('/')))
            return refuse(QStringLiteral("--backup \"%1\": a suffix such as .bak, without \"/\"").arg(r.backupSuffix));
    }
    if (!r.reportFile.isEmpty()) {
        const QString given = r.reportFile;
        // The extension test ignores case, so "Run.CSV" and "log.JSONL" are accepted; the original
        // spelling is kept for the messages and the path.
        const QString lower = given.toLower();
        if (!lower.endsWith(QLatin1String(".jsonl")) && !lower.endsWith(QLatin1String(".csv")))
            return refuse(QStringLiteral("--report \"%1\": the name must end in .jsonl or .csv").arg(given));
        // From here the request holds the absolute path, so later checks and the run use the same
        // file whatever the working folder becomes.
        r.reportFile = AbsolutePath(given);
        if (IsFolder(r.reportFile))
            return refuse(QStringLiteral("--report \"%1\": this is a folder").arg(given));
        // The containing folder must exist and be writable and searchable now, so a bad report
        // location fails before any document is touched rather than at the end of the run.
        const QString folder = QFileInfo(r.reportFile).path();
        if (!IsFolder(folder))
            return refuse(QStringLiteral("--report \"%1\": its folder does not exist").arg(given));
        // The folder name is encoded to the file system's bytes first, so names that are not valid
        // text are tested as they are on disk.
        if (::access(FileNameCodec::encode(folder).constData(), W_OK | X_OK) != 0)
            return refuse(QStringLiteral("--report \"%1\": its folder cannot be written to").arg(given));
    }
    return true;
}

// Lines merged into the general option list; the column layout matches the rest of that list.
QString CommandLine::runOptionsHelp()
{
    return QStringLiteral(R"(  --report FILE      write one record per document to FILE: JSON Lines when its name
                     ends in .jsonl, CSV when in .csv
  --keep-tree        with --out: keep each document's place under the folder it was
                     found in
  --backup SUFFIX    with --in-place: keep each original beside its result as its name
                     followed by SUFFIX
  --dry-run          write nothing; tell what each document's run would remove
  --keep-page-numbers  keep the paragraphs that print a page number in the stories
                     being emptied
  --engine CHOICE    who edits Word 97 (.doc, .dot), RTF, Word 2003 XML and OpenDocument
                     text: own-first
                     (default: Clerestine's own engine, LibreOffice taking over what
                     it declines), own (a declined document fails) or libreoffice
)");
}

// Sections printed after the general help text, one per option, each ending with an example
// command.
QString CommandLine::runOptionsNotes()
{
    return QStringLiteral(R"(
Report (--report FILE)
  One record per document: input, output, outcome (done, failed, skipped, would-do,
  would-try),
  reason, stories emptied per kind (headers, footers) and per kind and type (first, even,
  default pages), notes, seconds taken, and reason_code: the reason in one word that
  stays from version to version, for scripts (empty when done). The file is
  written whole at the end (through a temporary file beside it), also when the run is
  interrupted (Ctrl-C, SIGTERM): it then holds what was done so far, and the run ends
  with status 130 (143 for SIGTERM) after the document it was working on.
    clerestine-cli --headers --out clean --report run.csv letters

Keeping the folder tree (--keep-tree)
  Each result goes to the same relative path under DIR as its document has under the
  folder argument it was found in; folders are made as needed. Documents named directly
  go to the top of DIR. Same names in different folders no longer clash. Here
  archive/a/x.docx gives clean/a/x.docx:
    clerestine-cli --footers --out clean --keep-tree archive

Backups (--backup SUFFIX)
  Before a document is replaced, its original is copied to its name followed by SUFFIX,
  completely and durably, with the original's owner, group, permissions and extended
  attributes. An existing backup is never replaced: that document is skipped instead.
  Folder walks with --backup pass over (and name) a name ending in SUFFIX when the
  document it is the backup of is there, so a later run with the same suffix does not
  take the backups as documents.
    clerestine-cli --headers --in-place --backup .orig letters

Keeping page numbers (--keep-page-numbers)
  In each header or footer being emptied, the paragraphs that print a page number
  (a PAGE, NUMPAGES or SECTIONPAGES field, with the text around it in that paragraph,
  such as "Page 3 of 7") stay; everything else goes: other paragraphs, tables,
  pictures, shapes and text boxes, also those anchored in a kept paragraph. A page
  number standing in a table cell or a text box is moved out to the header or footer
  itself, where its table or text box was. A story without a page number is emptied
  as without the option, and a story that keeps one still counts as emptied. Through
  LibreOffice (what our engines decline), a page number in a table or frame
  cannot be kept faithfully: that document fails by name, and that pass saves nothing.
    clerestine-cli --headers --footers --keep-page-numbers --out clean letters

Dry run (--dry-run)
  No document is written, locked or opened for writing, and no folder is made; only a
  --report is written, with the outcome would-do. For each document: whether it would
  be done, skipped or refused and why (or only tried: whether LibreOffice keeps a
  document's sections and page layout shows only when it saves; outcome would-try), and the stories the run would empty, per
  section, kind and type (first, even, default), whether each shows anything and a
  one-line excerpt ("picture", "table", "field PAGE" for what is not text), and with
  --keep-page-numbers, "keeps page number" for a story that would keep one, and which
  engine would edit it and why. Documents that go through LibreOffice are opened read-only in our own
  LibreOffice, which leaves nothing beside them; there a section is a page style in
  use. The exit status is the one the real run would have, and 1 when a document would
  only be tried.
    clerestine-cli --headers --footers --in-place --dry-run letters

Engines (--engine CHOICE)
  Word documents (.docx, .docm, .dotx, .dotm) are always edited by Clerestine's own
  engine. Word 97-2003 (.doc, .dot), RTF, Word 2003 XML and OpenDocument text (.odt,
  .ott, .fodt) documents are too, by default: only their headers and footers change.
  What that engine declines (a Word 6 or Word 95 document, or a structure it does
  not know, for instance) LibreOffice saves instead, rewriting the whole file, and a
  note says why.
  "--engine own" makes such a document fail instead; "--engine libreoffice" sends
  every such document to LibreOffice. The window reads the same choice from the
  setting "Engine".
    clerestine-cli --headers --engine own --out clean archive
)");
}
