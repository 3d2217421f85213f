#pragma once

#include <QString>

#include <memory>

// An advisory lock on one document for as long as a run works on it, so two runs of Clerestine
// never edit the same document at once. The lock lives in a folder of our own (never beside
// the document), keyed by the document's resolved path, and goes with the object.
class DocumentLock {
public:
    // Tries for up to `waitMs` milliseconds while another run holds it; held() says whether it
    // was taken, failure() why not when that was not another run (no wait then).
    explicit DocumentLock(const QString& document, int waitMs = 2000);
    // The same for a document whose path is resolved already (OutputClaims::resolved).
    static DocumentLock ofResolved(const QString& resolved, int waitMs = 2000);
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    bool held() const { return m_fd >= 0; }
    const QString& failure() const { return m_failure; }
    const QString& lockPath() const { return m_lockPath; }
    // Where the locks are kept: "clerestine-locks-<uid>" under $XDG_RUNTIME_DIR, else under the
    // temporary folder, else under the user's cache folder; the first of them that is the user's
    // own with mode 0700 (made so when missing), as only such a folder keeps others from taking
    // or blocking our locks. When another user holds those names, "clerestine-locks-<uid>-XXXXXX"
    // in the temporary folder. Empty, with why in `problem`, when none can be had.
    // Within a run (RunScope) it is made and checked once, and held open: locks are made in the
    // folder that was checked.
    static QString folder(QString* problem = nullptr);

    struct Folder;

private:
    struct Resolved { };
    DocumentLock(Resolved, const QString& resolved, int waitMs);
    enum class Attempt { Taken, Busy, Failed, FolderGone };
    Attempt tryOnce();

    std::shared_ptr<const Folder> m_folder;
    QString m_name; // of the lock file in the folder
    QString m_lockPath;
    QString m_failure;
    int m_fd = -1;
};
