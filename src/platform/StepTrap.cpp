/*
 * Runs a procedure's numbered steps so that an exception becomes a description and a reason
 * instead of ending the procedure. attempt does the catching, report keeps the first failure and
 * shows each failure unless the trap is silent, and step and test combine the two.
 */
#include "StepTrap.h"

#include "ErrorReport.h"
#include "Failure.h"

#include <exception>

StepTrap::StepTrap(UserInteraction& ui, QString label, QString document)
    : m_ui(ui)
    , m_label(std::move(label))
    , m_document(std::move(document))
{
}

StepTrap StepTrap::silent(UserInteraction& ui)
{
    StepTrap trap(ui, QString());
    trap.m_silent = true;
    return trap;
}

bool StepTrap::attempt(const std::function<void()>& action, QString* description, ReasonCode* reason)
{
    QString ignored;
    ReasonCode ignoredReason = ReasonCode::None;
    if (!description)
        description = &ignored;
    if (!reason)
        reason = &ignoredReason;
    *reason = ReasonCode::Unexpected;
    // The catch order matters: bad_alloc derives from std::exception and would otherwise lose its
    // OutOfMemory reason to the generic handler.
    try {
        action();
        *reason = ReasonCode::None;
        return true;
    } catch (const Failure& f) {
        *description = f.description();
        *reason = f.reason();
    } catch (const std::bad_alloc&) {
        *description = QStringLiteral("Out of memory");
        *reason = ReasonCode::OutOfMemory;
    } catch (const std::exception& e) {
        *description = QString::fromUtf8(e.what());
    } catch (...) {
        *description = QStringLiteral("Unexpected failure");
    }
    return false;
}

void StepTrap::report(const QString& description, int number, ReasonCode reason)
{
    if (m_firstFailure.isEmpty()) {
        // Only the first failure is kept. An empty description is replaced, so that firstFailure()
        // is non-empty once anything has failed, which the emptiness test above relies on.
        m_firstFailure = description.isEmpty() ? QStringLiteral("Unexpected failure") : description;
        m_firstReason = reason;
    }
    if (!m_silent)
        ShowErrorReport(m_ui, description, m_label, number, m_document);
}

bool StepTrap::step(int number, const std::function<void()>& action)
{
    QString description;
    ReasonCode reason = ReasonCode::None;
    if (attempt(action, &description, &reason))
        return true;
    report(description, number, reason);
    return false;
}

bool StepTrap::test(int number, const std::function<bool()>& condition)
{
    bool result = true;
    // If the condition throws, result stays true, so the failing test counts as passed and the
    // steps it guards still run. The failure is still reported under this step's number.
    step(number, [&] { result = condition(); });
    return result;
}
