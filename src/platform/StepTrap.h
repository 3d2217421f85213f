#pragma once

#include "ReasonCode.h"

#include <QString>

#include <functional>

class UserInteraction;

// The numbered steps of a reporting procedure. A step that fails shows the error report
// with the procedure's label and the step's number, and the procedure goes on with the
// next step; a test that fails counts as passed, so the steps it guards run. Labels and step
// numbers are the original design's, so that a user's report leads to the step that failed.
class StepTrap {
public:
    // `document`, when given, is the document the procedure works on; its reports name it.
    StepTrap(UserInteraction& ui, QString label, QString document = {});
    // For a procedure that has no error report of its own: failing steps are passed over in
    // silence, and a failing test still counts as passed.
    static StepTrap silent(UserInteraction& ui);

    // True when the action went through.
    bool step(int number, const std::function<void()>& action);
    bool test(int number, const std::function<bool()>& condition);

    // Runs action; on failure returns the description and the reason (when asked for) instead
    // of reporting it.
    static bool attempt(const std::function<void()>& action, QString* description, ReasonCode* reason = nullptr);

    const QString& label() const { return m_label; }
    void report(const QString& description, int number, ReasonCode reason = ReasonCode::Unexpected);
    // The description of the first failure this trap reported, and its reason; empty (None) when none was.
    const QString& firstFailure() const { return m_firstFailure; }
    ReasonCode firstReason() const { return m_firstReason; }

private:
    UserInteraction& m_ui;
    QString m_label;
    QString m_document;
    QString m_firstFailure;
    ReasonCode m_firstReason = ReasonCode::None;
    bool m_silent = false;
};
