#include "WordChecks.h"

#include "Failure.h"
#include "StepTrap.h"
#include "UserInteraction.h"
#include "WordApplication.h"
#include "WordDocument.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace {
WordDocument& present(const std::shared_ptr<WordDocument>& document)
{
    if (!document)
        throw std::runtime_error("Object variable not set");
    return *document;
}

// Runs a step and passes over its failure.
template <typename F>
void quietly(F&& f)
{
    QString ignored;
    StepTrap::attempt(std::forward<F>(f), &ignored);
}
}

void CheckWordInstance(UserInteraction& ui)
{
    std::shared_ptr<WordApplication> word;
    quietly([&] { word = CreateObject<WordApplication>(kWordClass); });
    if (word) {
        quietly([&] { word->Quit(); });
        return;
    }
    const QStringList lines{
        QStringLiteral("Error 842001. A normal instance of Word could not be created."),
        QStringLiteral("1. Please make sure Word is installed on this computer."),
        QStringLiteral("2. Please open Word normally and make sure a blank document opens immediately without any "
                       "interrupting window (such as an Word file recovery window)."),
        QStringLiteral("3. Please make sure that when you double-click on a DOC or DOCX file that Word opens normally "
                       "without any interrupting messages."),
        QStringLiteral("4. All versions of Word are supported by this software except for the rare Word Starter and "
                       "Student editions."),
    };
    ui.message(lines.join(QStringLiteral("\r\n\r\n")));
    ui.endApplication();
}

bool IsWordRunning()
{
    bool result = false;
    quietly([&] {
        auto running = GetObject<WordApplication>(kWordClass);
        result = running->Name() == kWordApplicationName;
    });
    return result;
}

bool WarnIfWordOpen(UserInteraction& ui)
{
    if (!IsWordRunning())
        return false;
    const auto answer = ui.message(
        QStringLiteral("Word may be open. It is recommended that you close Word first. Use Ctrl+Alt+Del > Task "
                       "Manager > WINWORD.EXE if necessary.\r\n\r\nWould you like to proceed anyway?"),
        UserInteraction::Buttons::YesNo);
    return answer != UserInteraction::Answer::Yes;
}

bool CheckProtection(UserInteraction& ui, const std::shared_ptr<WordDocument>& document)
{
    // A protection type that cannot be read counts as protected; a word processor that stopped
    // working is said to have done so, not taken for a protected document.
    std::optional<QString> ended;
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
    if (isProtected() && !ended)
        quietly([&] { present(document).Unprotect(); });
    if (!ended && !isProtected())
        return false;
    if (ended) {
        ui.message(*ended);
        return true;
    }
    quietly([&] {
        const QString text = present(document).Name() + QStringLiteral(" is protected. ") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Please remove read-only protection");
        ui.message(text);
    });
    return true;
}
