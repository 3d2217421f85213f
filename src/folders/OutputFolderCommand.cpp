/*
 * Lets the user browse for the output folder and sets the box to it with a trailing "/". The
 * choice is remembered under its own setting, "LastFolderDot".
 */
#include "OutputFolderCommand.h"

#include "BrowseForFolder.h"
#include "Settings.h"
#include "StepTrap.h"

OutputFolderCommand::OutputFolderCommand(
    UserInteraction& ui, QString label, std::function<void(const QString&)> setOutputFolder)
    : m_ui(ui)
    , m_label(std::move(label))
    , m_setOutputFolder(std::move(setOutputFolder))
{
}

void OutputFolderCommand::run()
{
    StepTrap trap(m_ui, m_label);
    QString folder;
    trap.step(100, [&] {
        folder = BrowseForFolder(
            m_ui, QStringLiteral("Please select folder:"), ReadSetting(QStringLiteral("LastFolderDot"), QString()));
    });
    // A cancelled picker returns empty text and leaves the box unchanged.
    if (trap.test(102, [&] { return folder.isEmpty(); }))
        return;
    QString lastCharacter;
    trap.step(104, [&] { WriteSetting(QStringLiteral("LastFolderDot"), folder); });
    trap.step(104, [&] { lastCharacter = folder.right(1); });
    // BrowseForFolder strips any trailing "/", so only the root takes the else branch: "/home/u"
    // becomes "/home/u/", while "/" stays "/".
    if (trap.test(106, [&] { return lastCharacter != QLatin1String("/"); }))
        trap.step(106, [&] { m_setOutputFolder(folder + QLatin1Char('/')); });
    else
        trap.step(108, [&] { m_setOutputFolder(folder); });
}
