/*
 * Answers each question of the options view by reading the command-line request it holds by
 * reference, so that request must outlive this object. Paired answers such as allPages and
 * firstPageOnly, or saveToFolder and saveBesideOriginal, are the two sides of one flag. Folders
 * recorded with place are used by outputFolderFor only when --keep-tree is on.
 */
#include "CliOptions.h"

#include <QFileInfo>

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

bool CliOptions::keepPageNumbers() const
{
    return m_request.keepPageNumbers;
}

void CliOptions::place(const QString& document, const QString& relativeFolder)
{
    m_places.insert(document, relativeFolder);
}

QString CliOptions::outputFolderFor(const QString& document) const
{
    if (!m_request.keepTree)
        return outputFolder();
    // With output folder "/out/" and a recorded place "a/b", the result goes to "/out/a/b/"; an
    // empty place means "/out/" itself. A document with no recorded place falls through to the
    // check below.
    if (const auto found = m_places.constFind(document); found != m_places.cend())
        return found->isEmpty() ? outputFolder() : outputFolder() + *found + QLatin1Char('/');
    // A result of this run, worked on by a later pass, stays where it is.
    const QString folder = QFileInfo(document).path() + QLatin1Char('/');
    if (folder.startsWith(outputFolder()))
        return folder;
    return outputFolder();
}
