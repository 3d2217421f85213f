#include "OutputClaims.h"

#include "PathHelpers.h"

#include <QFileInfo>

OutputClaims::OutputClaims(const QStringList& listed)
{
    for (const QString& document : listed)
        m_listed.insert(resolved(document), document);
}

QString OutputClaims::resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = CanonicalPath(path);
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = CanonicalPath(info.path());
    if (!folder.isEmpty())
        return CollapseBackslashes(folder + QLatin1Char('/') + info.fileName());
    return CollapseBackslashes(path);
}

QString OutputClaims::claim(const QString& document, const QString& result)
{
    const QString input = resolved(document);
    if (const auto earlier = m_worked.constFind(input); earlier != m_worked.cend())
        return QStringLiteral("it is the same file as %1, already taken in this run").arg(earlier.value());
    if (result.isEmpty()) {
        m_worked.insert(input, document);
        return {};
    }
    const QString target = resolved(result);
    if (target != input) {
        if (const auto other = m_listed.constFind(target); other != m_listed.cend())
            return QStringLiteral("its result %1 would replace the listed document %2").arg(result, other.value());
    }
    if (const auto earlier = m_results.constFind(target); earlier != m_results.cend())
        return QStringLiteral("its result %1 would replace the result of %2").arg(result, earlier.value());
    m_worked.insert(input, document);
    m_results.insert(target, document);
    return {};
}
