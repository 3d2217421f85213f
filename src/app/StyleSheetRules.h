#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A Qt style sheet taken apart into its rules, so a skin can leave out kinds of declarations.
// Comments are dropped; quoted text and url(...) are kept whole.
class StyleSheetRules {
public:
    struct Declaration {
        QString property; // lower case
        QString value;
    };
    struct Rule {
        QStringList selectors; // as written, trimmed
        QList<Declaration> declarations;
    };

    // Throws Failure when a rule is left open or a brace closes nothing.
    static StyleSheetRules parse(const QString& sheet);

    const QList<Rule>& rules() const { return m_rules; }
    // The sheet again, one declaration a line.
    QString text() const;

    // Colour declarations: colours, backgrounds, images. Metric ones: sizes, spacing,
    // corner radii, border widths, fonts.
    static bool isColour(const QString& property);
    static bool isMetric(const QString& property);
    // Keeps the declarations keep() accepts; rules left empty go.
    StyleSheetRules filtered(const std::function<bool(const Rule&, const Declaration&)>& keep) const;

private:
    QList<Rule> m_rules;
};
