#pragma once

#include "FileSystemObject.h"
#include "ScopedComponent.h"

#include <QMap>

// The real file-system object, except that chosen folders fail to list their sub-folders
// (as an unreadable folder does for a user who is not root), optionally after some names.
class FakeFileSystemObject : public FileSystemObject {
public:
    void failListing(const QString& folder, int number, int afterNames = 0);

    std::unique_ptr<FolderObject> GetFolder(const QString& path) override;

private:
    struct Fault {
        int number;
        int afterNames;
    };
    QMap<QString, Fault> m_faults;
};

// Puts a fake under the class name for the lifetime of this object, then the real one back.
class FakeFileSystemRegistration {
public:
    FakeFileSystemRegistration();
    FakeFileSystemObject& fake() { return *m_fake; }

private:
    std::shared_ptr<FakeFileSystemObject> m_fake;
    ScopedComponent m_registration;
};
