#pragma once

#include <QString>

// An advisory lock on one document for as long as a run works on it, so two runs of Clerestine
// never edit the same document at once. The lock lives in a folder of our own under the user's
// runtime folder (never beside the document), keyed by the document's resolved path, and goes
// with the object.
class DocumentLock {
public:
    // Tries for up to `waitMs` milliseconds; held() says whether it was taken.
    explicit DocumentLock(const QString& document, int waitMs = 2000);
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    bool held() const { return m_fd >= 0; }
    const QString& lockPath() const { return m_lockPath; }
    // Where the locks are kept: $XDG_RUNTIME_DIR, else the temporary folder, + "/clerestine-locks-<uid>".
    static QString folder();

private:
    bool tryOnce();

    QString m_lockPath;
    int m_fd = -1;
};
