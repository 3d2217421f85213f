#include "AddAllFilesCommand.h"

#include "BrowseForFolder.h"
#include "FileAttributes.h"
#include "FileScan.h"
#include "FolderScan.h"
#include "PathHelpers.h"
#include "Settings.h"
#include "StepTrap.h"
#include "UserInteraction.h"
#include "WindowPointer.h"

AddAllFilesCommand::AddAllFilesCommand(UserInteraction& ui, WindowPointer& pointer, QString label,
                                       std::function<void(const QString&)> appendPath)
    : m_ui(ui), m_pointer(pointer), m_label(std::move(label)), m_appendPath(std::move(appendPath))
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
    trap.step(100, [&] { extension = m_ui.input(prompt(), ReadSetting(QStringLiteral("Extension"), QStringLiteral("doc"))); });
    trap.step(100, [&] {
        if (!extension.isEmpty())
            WriteSetting(QStringLiteral("Extension"), extension);
    });
    if (trap.test(102, [&] { return extension.isEmpty(); }))
        return;

    QString folder;
    trap.step(104, [&] {
        folder = BrowseForFolder(m_ui, QStringLiteral("Please select folder:"),
                                 ReadSetting(QStringLiteral("LastFolder"), QString()));
    });
    if (trap.test(106, [&] { return folder.isEmpty(); }))
        return;
    QString lastFolder;
    trap.step(333, [&] { lastFolder = folder; });
    trap.step(334, [&] { WriteSetting(QStringLiteral("LastFolder"), lastFolder); });

    trap.step(112, [&] { m_pointer.set(WindowPointer::Hourglass); });
    QStringList folders;
    trap.step(114, [&] { folders = QStringList{folder + QLatin1Char('/')}; });
    trap.step(116, [&] { GetSubDirectories2016(m_ui, folders, true); });
    const QString pattern = QStringLiteral("*.") + extension;
    for (const QString& entry : std::as_const(folders)) {
        const QString current = entry.chopped(1);
        // A fresh list per folder: a failed listing must not re-add the previous folder's names.
        QStringList names;
        trap.step(122, [&] { names = GetFilesInFolder(current, pattern); });
        for (const QString& name : std::as_const(names)) {
            if (name.startsWith(QLatin1Char('~')))
                continue;
            const QString path = current + QLatin1Char('/') + name;
            if (trap.test(132, [&] { return FileExists(path) && GetAttr(path) != 34; }))
                trap.step(132, [&] { m_appendPath(CollapseBackslashes(path)); });
        }
    }
    trap.step(136, [&] { m_pointer.set(WindowPointer::Default); });
}
