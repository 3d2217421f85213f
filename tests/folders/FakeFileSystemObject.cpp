/*
 * Provides a test file system that acts like the local one, except for folders registered with
 * failListing, whose sub-folder listing throws a Failure with a chosen number. GetFolder always
 * builds the real folder and wraps it in FailingFolder when the cleaned path has a fault.
 * FakeFileSystemRegistration keeps one shared fake registered under the file-system class name
 * while it lives.
 */
#include "FakeFileSystemObject.h"

#include "Failure.h"
#include "LocalFileSystemObject.h"

#include <QDir>

namespace {
class FailingFolder : public FolderObject {
public:
    FailingFolder(std::unique_ptr<FolderObject> real, int number, int afterNames)
        : m_real(std::move(real))
        , m_number(number)
        , m_afterNames(afterNames)
    {
    }
    int Attributes() const override { return m_real->Attributes(); }
    bool IsRootFolder() const override { return m_real->IsRootFolder(); }
    void SubFolders(const std::function<void(const QString&)>& visit) const override
    {
        int given = 0;
        m_real->SubFolders([&](const QString& name) {
            // Names before afterNames pass through to visit; the next name throws instead.
            if (given++ == m_afterNames)
                throw Failure(QStringLiteral("scripted listing failure"), m_number);
            visit(name);
        });
        // A listing with afterNames or fewer names still throws once it ends, so a faulted folder
        // never finishes listing without failing.
        throw Failure(QStringLiteral("scripted listing failure"), m_number);
    }

private:
    std::unique_ptr<FolderObject> m_real;
    int m_number;
    int m_afterNames;
};
}

void FakeFileSystemObject::failListing(const QString& folder, int number, int afterNames)
{
    // cleanPath makes "/a/b/" and "/a/b" one key; a second call for the same folder replaces its
    // fault.
    m_faults.insert(QDir::cleanPath(folder), Fault { number, afterNames });
}

std::unique_ptr<FolderObject> FakeFileSystemObject::GetFolder(const QString& path)
{
    auto real = LocalFileSystemObject().GetFolder(path);
    const auto fault = m_faults.constFind(QDir::cleanPath(path));
    if (fault == m_faults.constEnd())
        return real;
    return std::make_unique<FailingFolder>(std::move(real), fault->number, fault->afterNames);
}

FakeFileSystemRegistration::FakeFileSystemRegistration()
    : m_fake(std::make_shared<FakeFileSystemObject>())
    , m_registration(FileSystemObject::className(), [fake = m_fake] { return fake; })
{
}
