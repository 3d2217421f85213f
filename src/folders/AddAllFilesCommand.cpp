/*
 * Runs the add-all command as a series of numbered StepTrap steps. It asks for an extension,
 * defaulting to the saved one or "doc", then for a folder, starting at the saved one, and saves
 * both. It shows the hourglass while AddAllFilesInFolder appends each match through the callback.
 */
#include "AddAllFilesCommand.h"

#include "AddAllFilesInFolder.h"
#include "BrowseForFolder.h"
#include "Settings.h"
#include "StepTrap.h"
#include "UserInteraction.h"
#include "WindowPointer.h"

AddAllFilesCommand::AddAllFilesCommand(
    UserInteraction& ui, WindowPointer& pointer, QString label, std::function<void(const QString&)> appendPath)
    : m_ui(ui)
    , m_pointer(pointer)
    , m_label(std::move(label))
    , m_appendPath(std::move(appendPath))
{
}

QString AddAllFilesCommand::prompt()
{
    return QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc "
                          "files, etc.)");
}

void AddAllFilesCommand::run()
{
    StepTrap trap(m_ui, m_label);
    QString extension;
    trap.step(100,
        [&] { extension = m_ui.input(prompt(), ReadSetting(QStringLiteral("Extension"), QStringLiteral("doc"))); });
    trap.step(100, [&] {
        // An empty answer is not saved, so the previous extension stays the default.
        if (!extension.isEmpty())
            WriteSetting(QStringLiteral("Extension"), extension);
    });
    // An empty extension ends the command before any folder is asked for.
    if (trap.test(102, [&] { return extension.isEmpty(); }))
        return;

    QString folder;
    trap.step(104, [&] {
        folder = BrowseForFolder(
            m_ui, QStringLiteral("Please select folder:"), ReadSetting(QStringLiteral("LastFolder"), QString()));
    });
    if (trap.test(106, [&] { return folder.isEmpty(); }))
        return;
    QString lastFolder;
    trap.step(333, [&] { lastFolder = folder; });
    trap.step(334, [&] { WriteSetting(QStringLiteral("LastFolder"), lastFolder); });

    trap.step(112, [&] { m_pointer.set(WindowPointer::Hourglass); });
    // The pattern is built from the answer: "txt" gives "*.txt" and "*" gives "*.*".
    AddAllFilesInFolder(trap, m_ui, folder, QStringLiteral("*.") + extension, m_appendPath);
    // Restores the default pointer after the walk.
    trap.step(136, [&] { m_pointer.set(WindowPointer::Default); });
}
