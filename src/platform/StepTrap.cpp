#include "StepTrap.h"

#include "ErrorReport.h"
#include "Failure.h"

#include <exception>

StepTrap::StepTrap(UserInteraction& ui, QString label)
    : m_ui(ui), m_label(std::move(label))
{
}

bool StepTrap::attempt(const std::function<void()>& action, QString* description)
{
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

void StepTrap::report(const QString& description, int number) const
{
    ShowErrorReport(m_ui, description, m_label, number);
}

void StepTrap::step(int number, const std::function<void()>& action)
{
    QString description;
    if (!attempt(action, &description))
        report(description, number);
}

bool StepTrap::test(int number, const std::function<bool()>& condition)
{
    bool result = true;
    step(number, [&] { result = condition(); });
    return result;
}
