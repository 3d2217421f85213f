/*
 * The non-virtual entry points put in the application title when none is given, then hand off to
 * the platform's virtual hooks. The default error report is the report's text, shown in a warning
 * box with a fixed title.
 */
#include "UserInteraction.h"

#include "ErrorReport.h"

UserInteraction::Answer UserInteraction::message(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    return showMessage(text, titleOrDefault(title), buttons, icon);
}

QString UserInteraction::input(const QString& prompt, const QString& defaultAnswer, const QString& title)
{
    return showInput(prompt, titleOrDefault(title), defaultAnswer);
}

void UserInteraction::showErrorReport(const ErrorReportParts& report)
{
    message(ErrorReportText(report.description, report.label, report.step), Buttons::Ok, Icon::Warning,
        QStringLiteral("Application Error"));
}
