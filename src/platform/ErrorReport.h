#pragma once

#include <QString>

class UserInteraction;

// Where users send the screenshot the report asks for.
inline constexpr const char* kSupportAddress = "support@clerestine.example";

// The text of the report shown for an unexpected failure in a numbered step.
QString ErrorReportText(const QString& description, const QString& label, int step);
// Shows that report (title "Application Error", warning icon, OK) and waits for it.
void ShowErrorReport(UserInteraction& ui, const QString& description, const QString& label, int step);
