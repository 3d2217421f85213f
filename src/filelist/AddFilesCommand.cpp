/*
 * Runs the "Add File(s)" command. It shows the open-file dialog, then splits the returned text on
 * NUL characters and appends each path to the list. Every step runs inside the StepTrap under a
 * numbered step.
 */
#include "AddFilesCommand.h"

#include "Failure.h"
#include "FileListModel.h"
#include "PathHelpers.h"
#include "StepTrap.h"
#include "UserInteraction.h"

#include <QStringList>

namespace {
const QString kTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString kFilter = QStringLiteral("Word Documents (*.do*)|*.do*|All Files (*.*)|*.*");
// Passed to openFiles as the most the result may hold.
constexpr int kMaxResult = 30000;
}

void AddFilesByDialog(UserInteraction& ui, FileListModel& list)
{
    StepTrap trap(ui, QStringLiteral("Halvexa2021/08/31.Form1.PushButton3_Click"));
    QString result;
    QString title;
    QString filter;
    trap.step(104, [&] { result.clear(); });
    trap.step(108, [&] { title = kTitle; });
    trap.step(110, [&] { filter = kFilter; });

    // A selection too long for the result ends the command with its own message.
    QString description;
    int number = 0;
    const bool shown = StepTrap::attempt(
        [&] {
            try {
                // The failure's number is saved and the failure rethrown, so attempt still records
                // the description. A too-long result can then get its own message, and any other
                // failure goes to trap.report.
                result = ui.openFiles(title, filter, kMaxResult);
            } catch (const Failure& f) {
                number = f.number();
                throw;
            }
        },
        &description);
    if (!shown) {
        if (number == Failure::DialogResultTooLong) {
            ui.message(QStringLiteral(
                "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."));
            return;
        }
        trap.report(description, 112);
    }

    // An empty result ends the command with nothing added, as when the dialog is cancelled.
    if (!trap.test(114, [&] { return !result.isEmpty(); }))
        return;
    QStringList parts;
    trap.step(116, [&] { parts = result.split(QChar(0)); });
    // A single part is one full path.
    if (trap.test(118, [&] { return parts.size() == 1; })) {
        QString path;
        trap.step(120, [&] { path = parts.at(0); });
        trap.step(122, [&] { list.AppendPath(path); });
        return;
    }
    int first = 0;
    int last = -1;
    // With several parts, the first is the folder and the rest are file names, so the loop starts
    // at 1 and joins each name to the folder.
    trap.step(126, [&] { first = 1; });
    trap.step(128, [&] { last = static_cast<int>(parts.size()) - 1; });
    for (int i = first; i <= last; ++i) {
        QString path;
        trap.step(136, [&] { path = parts.at(0) + QLatin1Char('/') + parts.at(i); });
        trap.step(138, [&] { path = CollapseBackslashes(path); });
        trap.step(140, [&] { list.AppendPath(path); });
    }
}
