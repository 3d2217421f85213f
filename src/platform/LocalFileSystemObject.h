#pragma once

#include "FileSystemObject.h"

class ComponentRegistry;

// The file-system object over the local file system: attributes from GetAttr, sub-folders
// from the directory listing, "/" the only root folder.
class LocalFileSystemObject : public FileSystemObject {
public:
    std::unique_ptr<FolderObject> GetFolder(const QString& path) override;

    // Puts it in the registry under its class name, as the platform always provides it.
    static void registerIn(ComponentRegistry& registry);
};
