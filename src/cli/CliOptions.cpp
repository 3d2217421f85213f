#include "CliOptions.h"

CliOptions::CliOptions(const CliRequest& request)
    : m_request(request)
{
}

bool CliOptions::removeHeaders() const
{
    return m_request.headers;
}
bool CliOptions::removeFooters() const
{
    return m_request.footers;
}
bool CliOptions::allPages() const
{
    return !m_request.firstPageOnly;
}
bool CliOptions::firstPageOnly() const
{
    return m_request.firstPageOnly;
}
bool CliOptions::saveToFolder() const
{
    return !m_request.inPlace;
}
bool CliOptions::saveBesideOriginal() const
{
    return m_request.inPlace;
}

QString CliOptions::outputFolder() const
{
    return m_request.inPlace ? QString() : m_request.outputFolder + QLatin1Char('/');
}
