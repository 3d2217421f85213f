#pragma once

#include "DocumentOutcome.h"

#include <QString>

class BatchHost;
class OptionsView;
class OutputClaims;
class StepTrap;
struct RemovalContext;

// "Start Removing": checks the list and the options, then hands each listed document
// to header removal and to footer removal, in list order, showing progress. The host
// hears what became of each document as soon as its work ends.
class BatchRun {
public:
    explicit BatchRun(BatchHost& host);

    void PushButton7_Click();
    bool RunInProgress() const { return m_runInProgress; }

private:
    DocumentOutcome processDocument(
        StepTrap& trap, const RemovalContext& context, OutputClaims& claims, QString& current);

    BatchHost& m_host;
    bool m_runInProgress = false;
};
