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

bool StepTrap::attempt(const std::function<void()>& action, QString* description)
{
    QString ignored;
    if (!description)
        description = &ignored;
    try {
        action();
        return true;
    } catch (const Failure& f) {
        *description = f.description();
    } catch (const std::bad_alloc&) {
        *description = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        *description = QString::fromUtf8(e.what());
    } catch (...) {
        *description = QStringLiteral("Unexpected failure");
    }
    return false;
}

void StepTrap::report(const QString& description, int number)
{
    if (m_firstFailure.isEmpty())
        m_firstFailure = description.isEmpty() ? QStringLiteral("Unexpected failure") : description;
    if (!m_silent)
        ShowErrorReport(m_ui, description, m_label, number, m_document);
}

bool StepTrap::step(int number, const std::function<void()>& action)
{
    QString description;
    if (attempt(action, &description))
        return true;
    report(description, number);
    return false;
}

bool StepTrap::test(int number, const std::function<bool()>& condition)
{
    bool result = true;
    step(number, [&] { result = condition(); });
    return result;
}
