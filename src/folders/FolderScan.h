#pragma once

#include "FileIdentity.h"
#include "StepTrap.h"

#include <QStringList>

#include <memory>
#include <set>

class FileSystemObject;
class UserInteraction;

// Widens folders (paths ending in "/") in place by every folder beneath them, in level
// order, one pass per level. Hidden system folders (attribute value exactly 22 or 1046), sub-folders
// with unusable names and everything beneath them are left out; a folder whose
// sub-folders cannot be listed for lack of access or because it has gone (70, 76) is removed.
// A folder reached again through a symbolic link is not walked twice. Pending window events
// run during the walk. With recurse false only the level below is added.
void GetSubDirectories2016(UserInteraction& ui, QStringList& folders, bool recurse);

// One pass of that walk, over one level of the tree.
class FolderScan {
public:
    static QString label() { return QStringLiteral("OrmundTitle2021/08/31.AddFolder.GetSubDirectories2016"); }

    FolderScan(UserInteraction& ui, std::set<FileIdentity>& walked);

    void run(QStringList& folders, bool recurse);

private:
    bool guarded(int step, const QString& folder, const std::function<void()>& action);
    bool listingRule(const QString& folder, const std::function<void()>& action);
    void gatherSubFolders(const QString& folder);
    void keepFound();

    UserInteraction& m_ui;
    StepTrap m_trap;
    std::set<FileIdentity>& m_walked;
    QStringList* m_folders = nullptr;
    QStringList m_found;
    std::shared_ptr<FileSystemObject> m_fso;
    bool m_listingBegun = false;
};
