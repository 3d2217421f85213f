#pragma once

class BatchHost;

// "Start Removing": checks the list and the options, then hands each listed document
// to header removal and to footer removal, in list order, showing progress.
class BatchRun {
public:
    explicit BatchRun(BatchHost& host);

    void PushButton7_Click();
    bool RunInProgress() const { return m_runInProgress; }

private:
    BatchHost& m_host;
    bool m_runInProgress = false;
};
