/*
 * Matches file names case-insensitively with Windows rules. The constructor folds the pattern once
 * and prepares two fallback patterns. matches then tries the plain glob, then the pattern without
 * its trailing ".*", then the longer-extension form.
 */
#include "WildcardPattern.h"

namespace {
bool isLiteral(QStringView text)
{
    for (QChar c : text)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('.'))
            return false;
    return true;
}
}

WildcardPattern::WildcardPattern(const QString& pattern)
    : m_pattern(pattern.toCaseFolded())
{
    if (m_pattern.endsWith(QStringLiteral(".*"))) {
        m_endsWithDotStar = true;
        m_withoutDotStar = m_pattern.chopped(2);
    }
    const qsizetype dot = m_pattern.lastIndexOf(QLatin1Char('.'));
    // This applies only when exactly three characters follow the last dot and none of them is a
    // wildcard or a dot: "*.doc" qualifies, but "*.do?" and "*.docx" do not.
    if (dot >= 0 && m_pattern.size() - dot - 1 == 3 && isLiteral(QStringView(m_pattern).mid(dot + 1))) {
        m_shortExtension = m_pattern.mid(dot + 1);
        m_longerExtension = m_pattern + QLatin1Char('*');
    }
}

bool WildcardPattern::matches(const QString& name) const
{
    const QString folded = name.toCaseFolded();
    if (globMatch(m_pattern, folded))
        return true;
    // With "*.*", m_withoutDotStar is "*", so "readme", which has no dot, matches here after the
    // plain glob failed.
    if (m_endsWithDotStar && globMatch(m_withoutDotStar, folded))
        return true;
    if (m_shortExtension.isEmpty())
        return false;
    const qsizetype dot = folded.lastIndexOf(QLatin1Char('.'));
    // The name's own last extension must begin with the three letters. "a.docx" passes through
    // "*.doc*", but "a.doc.txt" fails because "txt" does not start with "doc", even though
    // "*.doc*" alone would match it.
    return dot >= 0 && QStringView(folded).mid(dot + 1).startsWith(m_shortExtension)
        && globMatch(m_longerExtension, folded);
}

bool WildcardPattern::globMatch(QStringView pattern, QStringView name)
{
    // Iterative matching with one back-tracking point: linear in practice, no recursion.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            // Remember where the star is and let it match nothing at first. On a later mismatch,
            // the branch below lets the star take one more character and retries from there.
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}
