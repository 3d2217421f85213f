/*
 * Keeps one batch run from giving two documents one result, from writing a result over a listed
 * original, and from working one file twice under two names. Each path is compared two ways: by
 * the text resolved() gives and by an Entry of its folder's device and inode plus the file name.
 * The constructor records every listed document; claim() checks the listed, worked and result
 * tables in turn and, when nothing collides, records the input and its result. Folder identities
 * are cached in m_folders, failed lookups included.
 */
#include "OutputClaims.h"

#include "FileIdentity.h"
#include "PathHelpers.h"
#include "RealPaths.h"

#include <QFileInfo>

OutputClaims::OutputClaims(const QStringList& listed)
{
    for (const QString& document : listed) {
        m_listed.insert(resolved(document), document);
        // A folder whose identity cannot be read gives no entry, leaving only the path comparison
        // for that document.
        if (const auto entry = entryOf(document))
            m_listedEntries.emplace(*entry, document);
    }
}

std::optional<OutputClaims::Entry> OutputClaims::entryOf(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    auto found = m_folders.find(folder);
    // A failed lookup is cached as nullopt too, so the folder is not asked again.
    if (found == m_folders.end())
        found = m_folders.insert(folder, FileIdentityOf(folder));
    if (!*found)
        return std::nullopt;
    // For example /a/b/c.doc gives the device and inode of /a/b with the name c.doc.
    return Entry { (*found)->first, (*found)->second, info.fileName() };
}

QString OutputClaims::resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = RealPaths::of(path);
    // An existing file resolves through links to its canonical path.
    if (!canonical.isEmpty())
        return canonical;
    // A file not yet written, such as a result, resolves through its folder, so two names for one
    // folder still meet.
    const QString folder = RealPaths::ofFolder(info.path());
    if (!folder.isEmpty())
        return CollapseBackslashes(folder + QLatin1Char('/') + info.fileName());
    // When neither resolves, the path as given is used with doubled separators folded.
    return CollapseBackslashes(path);
}

QString OutputClaims::claim(const QString& document, const QString& result, QString* resolvedDocument)
{
    // resolvedDocument is filled even when the claim is then refused.
    const QString input = resolved(document);
    if (resolvedDocument)
        *resolvedDocument = input;
    const std::optional<Entry> inputEntry = entryOf(document);
    // An input already taken, by resolved path or by folder entry, is refused before its result is
    // looked at.
    if (const auto earlier = m_worked.constFind(input); earlier != m_worked.cend())
        return QStringLiteral("it is the same file as %1, already taken in this run").arg(earlier.value());
    if (inputEntry) {
        if (const auto earlier = m_workedEntries.find(*inputEntry); earlier != m_workedEntries.end())
            return QStringLiteral("it is the same file as %1, already taken in this run").arg(earlier->second);
    }
    const auto take = [&] {
        m_worked.insert(input, document);
        if (inputEntry)
            m_workedEntries.emplace(*inputEntry, document);
    };
    // With no result computed the input is still taken, so a second name for it is refused later,
    // but no result is claimed.
    if (result.isEmpty()) {
        take();
        return {};
    }
    const QString target = resolved(result);
    const std::optional<Entry> targetEntry = entryOf(result);
    // A result written over its own document, as saving beside the original does, must not be
    // refused for matching its own listed entry.
    const bool itself = target == input || (targetEntry && targetEntry == inputEntry);
    if (!itself) {
        if (const auto other = m_listed.constFind(target); other != m_listed.cend())
            return QStringLiteral("its result %1 would replace the listed document %2").arg(result, other.value());
        if (targetEntry) {
            if (const auto other = m_listedEntries.find(*targetEntry); other != m_listedEntries.end())
                return QStringLiteral("its result %1 would replace the listed document %2").arg(result, other->second);
        }
    }
    // Even over itself, a result another document already claimed is refused.
    if (const auto earlier = m_results.constFind(target); earlier != m_results.cend())
        return QStringLiteral("its result %1 would replace the result of %2").arg(result, earlier.value());
    if (targetEntry) {
        if (const auto earlier = m_resultEntries.find(*targetEntry); earlier != m_resultEntries.end())
            return QStringLiteral("its result %1 would replace the result of %2").arg(result, earlier->second);
    }
    // Input and result are recorded only after every check has passed.
    take();
    m_results.insert(target, document);
    if (targetEntry)
        m_resultEntries.emplace(*targetEntry, document);
    return {};
}
