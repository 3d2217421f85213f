#pragma once

#include <QString>

// A file-name pattern matched as Windows users know it: "*" any run, "?" one character,
// letters regardless of case, "*.*" every name (also one without a dot), and a literal
// three-letter extension also finds longer extensions that begin with it ("*.doc" finds
// "a.docx"), as the generated short names made it do.
class WildcardPattern {
public:
    explicit WildcardPattern(const QString& pattern);

    bool matches(const QString& name) const;

private:
    static bool globMatch(QStringView pattern, QStringView name);

    QString m_pattern;
    QString m_withoutDotStar; // "*.*" -> "*": the ".*" may also match nothing
    bool m_endsWithDotStar = false;
    QString m_shortExtension; // "doc" of "*.doc", empty when the rule does not apply
    QString m_longerExtension; // "*.doc*"
};
