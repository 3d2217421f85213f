#include "FolderScan.h"

#include "Failure.h"
#include "FileAttributes.h"
#include "FileNameCodec.h"
#include "FileSystemObject.h"
#include "FolderNameTest.h"
#include "PathHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <climits>

namespace {
bool isHiddenSystem(int attributes)
{
    return attributes == FileAttribute::HiddenSystemFolder || attributes == FileAttribute::HiddenSystemFolderLink;
}

// This platform never marks a folder as system, so only presented values can make one hidden
// system folder; the look-up is spared otherwise.
bool isHiddenSystem(const FolderObject& folder)
{
    return AttributeHookInstalled() && isHiddenSystem(folder.Attributes());
}

// The window stays responsive through a long walk; more often than a frame would only cost time.
void letEventsRun()
{
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 10)
        return;
    QCoreApplication::processEvents();
    since.start();
}

// A step whose object was never made fails as using an unset object does.
template <class Pointer> auto& require(const Pointer& object)
{
    if (!object)
        throw Failure(QStringLiteral("Object variable or With block variable not set"), 91);
    return *object;
}
}

void GetSubDirectories2016(UserInteraction& ui, QStringList& folders, bool recurse)
{
    std::set<FileIdentity> walked;
    for (const QString& folder : folders) {
        if (const auto identity = FileIdentityOf(folder))
            walked.insert(*identity);
    }
    FolderScan(ui, walked).run(folders, recurse);
}

FolderScan::FolderScan(UserInteraction& ui, std::set<FileIdentity>& walked)
    : m_ui(ui)
    , m_trap(ui, label())
    , m_walked(walked)
{
}

void FolderScan::run(QStringList& folders, bool recurse)
{
    m_folders = &folders;
    m_trap.step(100, [&] { m_fso = CreateObject<FileSystemObject>(FileSystemObject::className()); });
    m_trap.step(104, [&] { m_found.clear(); });

    const QStringList pass = folders;
    for (const QString& folder : pass) {
        // A failing test counts as passed: each of these guards "go on with the next folder".
        bool skip = true;
        if (!guarded(108, folder, [&] { skip = !IsFolder(folder); }) || skip)
            continue;
        skip = true;
        if (!guarded(110, folder, [&] { skip = FileNameCodec::encode(folder).size() >= PATH_MAX; }) || skip)
            continue;
        std::unique_ptr<FolderObject> object;
        if (!guarded(112, folder, [&] { object = require(m_fso).GetFolder(folder); }))
            continue;
        letEventsRun();
        skip = true;
        if (!guarded(116, folder, [&] { skip = !require(object).IsRootFolder() && isHiddenSystem(*object); }) || skip)
            continue;
        m_listingBegun = true;
        listingRule(folder, [&] {
            require(object).SubFolders([&](const QString& name) {
                letEventsRun();
                if (FolderNamePasses(name))
                    gatherSubFolders(folder + name + QLatin1Char('/'));
            });
        });
    }

    if (recurse && !m_found.isEmpty())
        m_trap.step(150, [&] { FolderScan(m_ui, m_walked).run(m_found, true); });
    keepFound();
}

bool FolderScan::guarded(int step, const QString& folder, const std::function<void()>& action)
{
    // Once a listing of this pass has begun, a failure counts as a listing failure.
    if (m_listingBegun)
        return listingRule(folder, action);
    m_trap.step(step, action);
    return true;
}

bool FolderScan::listingRule(const QString& folder, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const Failure& failure) {
        if (failure.number() == Failure::PermissionDenied || failure.number() == Failure::PathNotFound)
            m_folders->removeOne(folder);
    } catch (...) {
        // Any other listing failure is passed over: the folder stays, nothing beneath it.
    }
    return false;
}

void FolderScan::gatherSubFolders(const QString& path)
{
    const auto identity = FileIdentityOf(path);
    if (identity && !m_walked.insert(*identity).second)
        return; // reached again through a link: its files are listed once, under its first path
    m_found.append(path);
}

void FolderScan::keepFound()
{
    for (const QString& entry : std::as_const(m_found)) {
        bool isFolder = true;
        m_trap.step(154, [&] { isFolder = IsFolder(entry); });
        if (!isFolder)
            continue;
        m_trap.step(156, letEventsRun);
        bool keep = true;
        m_trap.step(158, [&] {
            const auto object = require(m_fso).GetFolder(entry);
            keep = object->IsRootFolder() || !isHiddenSystem(*object);
        });
        if (keep)
            m_trap.step(160, [&] { m_folders->append(entry); });
    }
}
