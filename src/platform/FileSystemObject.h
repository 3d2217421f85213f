#pragma once

#include "ComponentRegistry.h"

#include <QString>

#include <functional>
#include <memory>

// One folder as the file-system object presents it.
class FolderObject {
public:
    virtual ~FolderObject() = default;

    virtual int Attributes() const = 0;
    virtual bool IsRootFolder() const = 0;
    // Calls visit with the name of each sub-folder in listing order. Throws Failure
    // (70, 76 or another number) when they cannot be listed, possibly after some visits.
    virtual void SubFolders(const std::function<void(const QString& name)>& visit) const = 0;
};

// The scripting file-system object, created by class name like every outside component.
class FileSystemObject : public Component {
public:
    static QString className() { return QStringLiteral("Scripting.FileSystemObject"); }

    // Throws Failure 76 when path names no folder.
    virtual std::unique_ptr<FolderObject> GetFolder(const QString& path) = 0;
};
