#pragma once

#include <QString>

#include <functional>

class UserInteraction;

// The numbered steps of a reporting procedure. A step that fails shows the error report
// with the procedure's label and the step's number, and the procedure goes on with the
// next step; a test that fails counts as passed, so the steps it guards run.
class StepTrap {
public:
    StepTrap(UserInteraction& ui, QString label);

    void step(int number, const std::function<void()>& action);
    bool test(int number, const std::function<bool()>& condition);

    // Runs action; on failure returns the description instead of reporting it.
    static bool attempt(const std::function<void()>& action, QString* description);

    const QString& label() const { return m_label; }
    void report(const QString& description, int number) const;

private:
    UserInteraction& m_ui;
    QString m_label;
};
