/*
 * Probes the automation server to guard the work against an unusable word-processor environment.
 * The start-up check creates an instance and quits it. The running checks look for an instance
 * whose Name() equals kWordApplicationName. The protection check reads a document's protection,
 * tries to lift it and reads it again. Every automation call runs through `quietly` or a local
 * catch, so no failure reaches the caller. Only Failure::ServerUnavailable is singled out: its
 * description is shown instead of a protection message.
 */
#include "WordChecks.h"

#include "Failure.h"
#include "RunningWordProcessor.h"
#include "StepTrap.h"
#include "UserInteraction.h"
#include "WordApplication.h"
#include "WordDocument.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace {
// A null document throws a std::runtime_error, which the enclosing trap or catch-all then handles
// like a failing member call.
WordDocument& present(const std::shared_ptr<WordDocument>& document)
{
    if (!document)
        throw std::runtime_error("Object variable not set");
    return *document;
}

// Runs a step and passes over its failure.
template <typename F> void quietly(F&& f)
{
    // StepTrap::attempt is given somewhere to write the failure text, which is then dropped.
    QString ignored;
    StepTrap::attempt(std::forward<F>(f), &ignored);
}

// The running word processor that answers to the name, or null.
std::shared_ptr<WordApplication> runningWordProcessor()
{
    // Stays null when GetObject throws, when Name() throws, or when the name differs from
    // kWordApplicationName; each of these counts as none running.
    std::shared_ptr<WordApplication> found;
    quietly([&] {
        auto running = GetObject<WordApplication>(kWordClass);
        if (running->Name() == kWordApplicationName)
            found = running;
    });
    return found;
}

// What a user knows the program as, from the name the kernel shows.
QString productOf(const QString& program)
{
    // Maps the kernel's process name to a product name; a name that is not listed, such as "foo",
    // is returned unchanged.
    static const QStringList libreOffice { QStringLiteral("soffice.bin"), QStringLiteral("soffice"),
        QStringLiteral("oosplash"), QStringLiteral("swriter"), QStringLiteral("lowriter") };
    if (libreOffice.contains(program))
        return QStringLiteral("LibreOffice");
    if (program == QLatin1String("abiword"))
        return QStringLiteral("AbiWord");
    if (program == QLatin1String("wps"))
        return QStringLiteral("WPS Office");
    if (program == QLatin1String("calligrawords"))
        return QStringLiteral("Calligra Words");
    return program;
}

QString openWarning(const WordApplication& running)
{
    // Only a RunningWordProcessor supplies a program name and process id; any other implementation
    // gets the generic warning.
    const auto* found = dynamic_cast<const RunningWordProcessor*>(&running);
    if (!found)
        return QStringLiteral("A word processor may be open. It is recommended that you close it first.");
    const QString pid = QString::number(found->pid());
    // arg fills every occurrence of a placeholder, so for pid 4242 the product name heads both
    // sentences and "kill 4242" is suggested.
    return QStringLiteral("%1 may be open (%2, process %3). It is recommended that you close %1 first. Close its "
                          "windows, or end it with \"kill %3\" if necessary.")
        .arg(productOf(found->program()), found->program(), pid);
}
}

void CheckWordInstance(UserInteraction& ui)
{
    std::shared_ptr<WordApplication> word;
    // Creating and quitting an instance is the whole probe; Quit's own failure is ignored once
    // creation has succeeded.
    quietly([&] { word = CreateObject<WordApplication>(kWordClass); });
    if (word) {
        quietly([&] { word->Quit(); });
        return;
    }
    // Reached only when creation failed; the paragraphs are joined with blank CRLF lines, and the
    // program is ended after the message.
    const QStringList lines {
        QStringLiteral("Error 842001. Clerestine's document engine could not be started."),
        QStringLiteral("1. Please make sure Clerestine is installed completely (reinstall its package if in doubt)."),
        QStringLiteral("2. Please make sure that there is free memory, then start Clerestine again."),
        QStringLiteral("3. What Clerestine's own engines decline (Word 6 and 95 documents, encrypted files, some "
                       "older documents with shapes in their headers) goes through LibreOffice: please make sure it is "
                       "installed and opens a blank document immediately without any interrupting window (such as a "
                       "document recovery window)."),
        QStringLiteral("4. Word documents (.docx, .docm, .dotx, .dotm, Word 97-2003 .doc and .dot, Word 2003 XML), RTF "
                       "and OpenDocument text need no word processor: Clerestine edits them itself."),
    };
    ui.message(lines.join(QStringLiteral("\r\n\r\n")));
    ui.endApplication();
}

bool IsWordRunning()
{
    return runningWordProcessor() != nullptr;
}

bool WarnIfWordOpen(UserInteraction& ui)
{
    const auto running = runningWordProcessor();
    if (!running)
        return false;
    const auto answer = ui.message(openWarning(*running) + QStringLiteral("\r\n\r\nWould you like to proceed anyway?"),
        UserInteraction::Buttons::YesNo);
    // Any answer other than Yes returns true, telling the caller not to run.
    return answer != UserInteraction::Answer::Yes;
}

bool CheckProtection(UserInteraction& ui, const std::shared_ptr<WordDocument>& document)
{
    // A protection type that cannot be read counts as protected; a word processor that stopped
    // working is said to have done so, not taken for a protected document.
    std::optional<QString> ended;
    // Starts at true, so a protection type that cannot be read counts as protected; a
    // ServerUnavailable failure also records its text in `ended`.
    const auto isProtected = [&] {
        bool result = true;
        try {
            result = present(document).ProtectionType() != WordDocument::NoProtection;
        } catch (const Failure& failure) {
            if (failure.number() == Failure::ServerUnavailable)
                ended = failure.description();
        } catch (...) {
        }
        return result;
    };
    // Unprotect is tried only while the server still answers; its failure is ignored because the
    // reread below decides.
    if (isProtected() && !ended)
        quietly([&] { present(document).Unprotect(); });
    // The second read tells whether Unprotect worked; `ended` is tested first, so a server that
    // stopped is not queried again.
    if (!ended && !isProtected())
        return false;
    if (ended) {
        ui.message(*ended);
        return true;
    }
    // Name() may fail as well; then no message is shown, but the result stays true.
    quietly([&] {
        const QString text = present(document).Name() + QStringLiteral(" is protected. ") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Please remove read-only protection");
        ui.message(text);
    });
    return true;
}
