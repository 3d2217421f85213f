/*
 * Provides the file-system object for the local file system. GetFolder checks that the path is a
 * folder, following links, and returns a LocalFolder. That folder reads its attributes and its
 * sorted sub-folder list again on every call.
 */
#include "LocalFileSystemObject.h"

#include "DirectoryListing.h"
#include "Failure.h"
#include "FileAttributes.h"
#include "PathHelpers.h"

#include <QDir>

namespace {
class LocalFolder : public FolderObject {
public:
    explicit LocalFolder(QString path)
        : m_path(std::move(path))
    {
    }

    int Attributes() const override { return GetAttr(m_path); }
    // cleanPath folds "//" and "/." to "/", so those count as the root too.
    bool IsRootFolder() const override { return QDir::cleanPath(m_path) == QLatin1String("/"); }
    void SubFolders(const std::function<void(const QString&)>& visit) const override
    {
        for (const QString& name : DirectoryListing::subFolders(m_path))
            visit(name);
    }

private:
    QString m_path;
};
}

std::unique_ptr<FolderObject> LocalFileSystemObject::GetFolder(const QString& path)
{
    if (!IsFolder(path))
        throw Failure(QStringLiteral("Path not found: ") + path, Failure::PathNotFound);
    return std::make_unique<LocalFolder>(path);
}

void LocalFileSystemObject::registerIn(ComponentRegistry& registry)
{
    // Only a create factory is given, so GetObject finds no running instance and throws Failure
    // 429.
    registry.registerClass(className(), [] { return std::make_shared<LocalFileSystemObject>(); });
}
