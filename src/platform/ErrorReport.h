#pragma once

#include <QString>

class UserInteraction;

// Where users send the screenshot the report asks for.
inline constexpr const char* kSupportAddress = "support@clerestine.example";

// The text of the report shown for an unexpected failure in a numbered step.
QString ErrorReportText(const QString& description, const QString& label, int step);
// Hands that report to the seam (a window shows it titled "Application Error", with a warning
// icon and OK, and waits for it). `document` names the document worked on, when known.
void ShowErrorReport(
    UserInteraction& ui, const QString& description, const QString& label, int step, const QString& document = {});
