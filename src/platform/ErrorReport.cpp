#include "ErrorReport.h"

#include "UserInteraction.h"

#include <QRegularExpression>

QString ErrorReportText(const QString& description, const QString& label, int step)
{
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + label + QLatin1Char(' ')
        + QStringLiteral("at line ") + QString::number(static_cast<unsigned>(step)) + QStringLiteral("\r\r")
        + QStringLiteral("Please email screenshot of this message to ") + QLatin1String(kSupportAddress);
}

void ShowErrorReport(UserInteraction& ui, const QString& description, const QString& label, int step)
{
    ui.message(ErrorReportText(description, label, step), UserInteraction::Buttons::Ok,
               UserInteraction::Icon::Warning, QStringLiteral("Application Error"));
}

std::optional<ErrorReportParts> ParseErrorReportText(const QString& text)
{
    // Greedy: a description that itself holds "\r\nin " still splits at the report's own line.
    static const QRegularExpression shape(QStringLiteral("^(.*)\r\nin (.+) at line (\\d+)\r\rPlease email "),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return ErrorReportParts{match.captured(1), match.captured(2), match.captured(3).toInt()};
}
