/*
 * Splits a Qt style sheet into rules, writes it back out and filters its declarations. parse first
 * replaces comments with spaces. It then takes each selector text and the "{...}" block after it,
 * splitting selectors at commas and declarations at semicolons that stand outside quotes and
 * parentheses. filtered builds a new set of rules from a predicate, and text() writes any set back
 * as a sheet. isColour and isMetric sort properties by their names only.
 */
#include "StyleSheetRules.h"

#include "Failure.h"

#include <algorithm>

namespace {
// Splits text at separator where it stands outside quotes and parentheses.
QStringList splitOutside(const QString& text, QChar separator)
{
    QStringList parts;
    QString current;
    // quote holds the quote character of the text now open, and is null outside quotes. Inside
    // quotes, parentheses and separators are ordinary text.
    QChar quote;
    int depth = 0;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (c == separator && depth == 0) {
            parts << current;
            current.clear();
            // The separator itself is dropped. The last part is always added after the loop, so
            // "a,b," gives "a", "b" and "", and "url(a,b),c" gives "url(a,b)" and "c".
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// Index of c at or after from, outside quoted text; -1 when there is none.
qsizetype indexOutsideQuotes(const QString& text, QChar c, qsizetype from)
{
    QChar quote;
    // Scanning starts outside quotes, so from must not fall inside quoted text.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (!quote.isNull()) {
            if (text[i] == quote)
                quote = QChar();
        } else if (text[i] == u'"' || text[i] == u'\'') {
            quote = text[i];
        } else if (text[i] == c) {
            return i;
        }
    }
    return -1;
}

QString withoutComments(const QString& sheet)
{
    QString out;
    QChar quote;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet[i];
        if (quote.isNull() && c == u'/' && i + 1 < sheet.size() && sheet[i + 1] == u'*') {
            const qsizetype end = sheet.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                throw Failure(QStringLiteral("The style sheet has a comment that is never closed"));
            i = end + 1;
            out += u' ';
            continue;
        }
        if (!quote.isNull() && c == quote)
            quote = QChar();
        else if (quote.isNull() && (c == u'"' || c == u'\''))
            quote = c;
        out += c;
    }
    return out;
}
}

StyleSheetRules StyleSheetRules::parse(const QString& sheet)
{
    StyleSheetRules result;
    const QString text = withoutComments(sheet);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = indexOutsideQuotes(text, u'{', pos);
        // A "}" found before the next "{" closes nothing.
        const qsizetype strayClose = indexOutsideQuotes(text, u'}', pos);
        if (open < 0) {
            // With no "{" left, only white space may remain.
            if (!text.mid(pos).trimmed().isEmpty())
                throw Failure(
                    QStringLiteral("The style sheet ends inside a selector: \"%1\"").arg(text.mid(pos).trimmed()));
            break;
        }
        if (strayClose >= 0 && strayClose < open)
            throw Failure(QStringLiteral("The style sheet closes a rule it never opened"));
        // The block ends at the first unquoted "}" after its "{".
        const qsizetype close = indexOutsideQuotes(text, u'}', open);
        if (close < 0)
            throw Failure(
                QStringLiteral("The style sheet leaves the rule \"%1\" open").arg(text.mid(pos, open - pos).trimmed()));

        Rule rule;
        // Text with no selector before "{" gives one empty selector.
        for (const QString& s : splitOutside(text.mid(pos, open - pos), u','))
            rule.selectors << s.trimmed();
        for (const QString& d : splitOutside(text.mid(open + 1, close - open - 1), u';')) {
            // Only the first colon splits, so "image: url(a:b)" keeps "url(a:b)" as its value.
            // Empty pieces and pieces with no colon are dropped without error.
            const qsizetype colon = d.indexOf(u':');
            if (d.trimmed().isEmpty() || colon < 0)
                continue;
            rule.declarations.append({ d.left(colon).trimmed().toLower(), d.mid(colon + 1).trimmed() });
        }
        result.m_rules.append(rule);
        pos = close + 1;
    }
    return result;
}

QString StyleSheetRules::text() const
{
    QString out;
    for (const Rule& rule : m_rules) {
        // Selectors are joined again with ", ", whatever spacing the source used.
        out += rule.selectors.join(QStringLiteral(", ")) + QStringLiteral(" {\n");
        for (const Declaration& d : rule.declarations)
            out += QStringLiteral("    ") + d.property + QStringLiteral(": ") + d.value + QStringLiteral(";\n");
        out += QStringLiteral("}\n");
    }
    return out;
}

bool StyleSheetRules::isColour(const QString& property)
{
    // "color" may stand anywhere in the name, so "selection-background-color" matches, and
    // "border-image" matches through its ending.
    return property.contains(QStringLiteral("color")) || property.startsWith(QStringLiteral("background"))
        || property.endsWith(QStringLiteral("image"));
}

bool StyleSheetRules::isMetric(const QString& property)
{
    static const QStringList prefixes { QStringLiteral("padding"), QStringLiteral("margin"), QStringLiteral("spacing"),
        QStringLiteral("min-"), QStringLiteral("max-"), QStringLiteral("width"), QStringLiteral("height"),
        QStringLiteral("font"), QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
        QStringLiteral("bottom") };
    // These endings catch "border-top-left-radius" and "border-width", which no prefix below
    // matches. "border-style" is not metric.
    if (property.endsWith(QStringLiteral("radius")) || property.endsWith(QStringLiteral("-width")))
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) { return property.startsWith(p); });
}

StyleSheetRules StyleSheetRules::filtered(const std::function<bool(const Rule&, const Declaration&)>& keep) const
{
    StyleSheetRules result;
    for (const Rule& rule : m_rules) {
        Rule kept { rule.selectors, {} };
        for (const Declaration& d : rule.declarations) {
            if (keep(rule, d))
                kept.declarations.append(d);
        }
        // A rule with nothing kept is left out, and so is any rule that had no declarations to
        // begin with.
        if (!kept.declarations.isEmpty())
            result.m_rules.append(kept);
    }
    return result;
}
