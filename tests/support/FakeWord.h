#pragma once

#include "QtPrinters.h"
#include "ReasonCode.h"
#include "ScopedComponent.h"
#include "WordApplication.h"
#include "WordDocument.h"

#include <QStringList>

#include <map>
#include <memory>

// A scripted "Word.Application" for tests: every call is logged, any member can be made
// to fail (for a number of calls or for good), and the document's story walk, protection
// and the running instance are set by the test.
struct FakeWordScript {
    QStringList calls; // "Create", "Open /p", "SeekView 9", "WholeStory", "Delete", ...
    std::map<QString, int> failures; // member -> how many calls fail (-1: every call)
    ReasonCode failureReason = ReasonCode::Unexpected; // the reason the scripted failures carry
    int stories = 3; // stories the walk visits before NextHeaderFooter ends it
    int protection = WordDocument::NoProtection;
    bool unprotectLifts = true;
    bool running = false;
    QString runningName = kWordApplicationName;
    QString runningProgram; // set: the running one is a real RunningWordProcessor of this program
    qint64 runningPid = 0;

    void fail(const QString& member, int times = -1) { failures[member] = times; }
    // Throws the scripted failure for member, if any is left.
    void maybeFail(const QString& member);
    int count(const QString& prefix) const;
};

// Registers the fake under "Word.Application" for the life of the object.
class FakeWordRegistration {
public:
    FakeWordRegistration();
    FakeWordScript& script() { return *m_script; }

private:
    std::shared_ptr<FakeWordScript> m_script;
    ScopedComponent m_registration;
};
