#include "BatchRun.h"

#include "BatchHost.h"
#include "HeaderFooterRemoval.h"
#include "OptionsView.h"
#include "PathHelpers.h"
#include "RemovalContext.h"
#include "StepTrap.h"
#include "UserInteraction.h"
#include "WordChecks.h"

#include <cmath>

BatchRun::BatchRun(BatchHost& host)
    : m_host(host)
{
}

void BatchRun::PushButton7_Click()
{
    UserInteraction& ui = m_host.ui();
    const OptionsView& options = m_host.options();
    StepTrap trap(ui, QStringLiteral("Halvexa2021/08/31.Form1.PushButton7_Click"));
    const RemovalContext context{ui, options};

    if (trap.test(100, [&] { return m_runInProgress; }))
        return;
    trap.step(102, [&] { m_runInProgress = true; });

    enum class End { Done, NothingToRemove, NoFolder, NoFiles, Declined };
    End end = End::Done;
    if (!trap.test(104, [&] { return m_host.EntryCount() > 0; }))
        end = End::NoFiles;
    else if (!trap.test(106, [&] { return IsFolder(options.outputFolder()) || options.saveBesideOriginal(); }))
        end = End::NoFolder;
    else if (!trap.test(108, [&] { return !WarnIfWordOpen(ui); }))
        end = End::Declined;
    else if (!trap.test(110, [&] { return options.removeHeaders() || options.removeFooters(); }))
        end = End::NothingToRemove;

    if (end == End::Done) {
        int n = 0;
        trap.step(112, [&] { n = m_host.EntryCount(); });
        QString current;
        for (int i = 1; i <= n; ++i) {
            trap.step(114, [&] { current = m_host.EntryPath(i); });
            trap.step(116, [&] {
                m_host.setProgressValue(static_cast<int>(std::floor(static_cast<double>(i) / m_host.EntryCount() * 100)));
            });
            trap.step(118, [&] { m_host.setProgressText(QStringLiteral("Processing: ") + FileNameOfPath(current)); });
            trap.step(120, [&] { m_host.letEventsRun(); });
            trap.step(122, [&] { m_host.setBusyPointer(true); });
            if (trap.test(124, [&] { return options.removeHeaders(); })) {
                trap.step(126, [&] { ClearHeaderFromFile(current, context); });
                // The footer pass works on what the header pass saved.
                if (trap.test(128, [&] { return options.removeFooters(); })) {
                    if (trap.test(130, [&] { return options.saveToFolder(); }))
                        trap.step(132, [&] {
                            current = CollapseBackslashes(options.outputFolder() + QLatin1Char('/') + FileNameOfPath(current));
                        });
                    else if (trap.test(134, [&] { return options.saveBesideOriginal(); }))
                        trap.step(136, [&] { current = CollapseBackslashes(current); });
                }
            }
            if (trap.test(138, [&] { return options.removeFooters(); }))
                trap.step(140, [&] { ClearFooterFromFile(current, context); });
            trap.step(142, [&] { m_host.setBusyPointer(true); });
        }
        trap.step(146, [&] { m_host.setBusyPointer(false); });
        trap.step(148, [&] { m_host.setProgressValue(0); });
        trap.step(150, [&] { m_host.setProgressText(QStringLiteral("Progress Bar")); });
        trap.step(152, [&] { ui.message(QStringLiteral("Done.")); });
    } else if (end == End::NothingToRemove) {
        trap.step(154, [&] { ui.message(QStringLiteral("Please choose to remove headers, footers or both.")); });
    } else if (end == End::NoFolder) {
        trap.step(156, [&] { ui.message(QStringLiteral("Folder does not exist. Please select another folder.")); });
    } else if (end == End::NoFiles) {
        trap.step(158, [&] { ui.message(QStringLiteral("No files added.")); });
    }
    trap.step(160, [&] { m_runInProgress = false; });
}
