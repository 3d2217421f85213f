#pragma once

#include <QString>

#include <optional>

class UserInteraction;

// Where users send the screenshot the report asks for.
inline constexpr const char* kSupportAddress = "support@clerestine.example";

// The text of the report shown for an unexpected failure in a numbered step.
QString ErrorReportText(const QString& description, const QString& label, int step);
// Shows that report (title "Application Error", warning icon, OK) and waits for it.
void ShowErrorReport(UserInteraction& ui, const QString& description, const QString& label, int step);

// The parts of a text that ErrorReportText made, for a seam that shows reports its own way
// (a console); nothing for any other text.
struct ErrorReportParts {
    QString description;
    QString label;
    int step = 0;
};
std::optional<ErrorReportParts> ParseErrorReportText(const QString& text);
