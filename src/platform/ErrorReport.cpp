/*
 * Builds the error report text: the description, the label with its step number, then the request
 * to send a screenshot to the support address. It also passes the parts unjoined to the
 * user-interaction seam, which shows them.
 */
#include "ErrorReport.h"

#include "UserInteraction.h"

QString ErrorReportText(const QString& description, const QString& label, int step)
{
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + label + QLatin1Char(' ')
        + QStringLiteral("at line ") + QString::number(static_cast<unsigned>(step)) + QStringLiteral("\r\r")
        + QStringLiteral("Please email screenshot of this message to ") + QLatin1String(kSupportAddress);
}

void ShowErrorReport(
    UserInteraction& ui, const QString& description, const QString& label, int step, const QString& document)
{
    ui.reportError(ErrorReportParts { description, label, step, document });
}
