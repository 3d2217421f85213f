/*
 * Applies a style sheet file as a skin. LoadSkin parses the file into StyleSheetRules.
 * ApplyWindow, which needs a skin loaded first, gives the window a filtered copy of that sheet.
 * Rules that reach past the window itself are kept only when the SkinControls bit is set. Colour
 * and metric declarations are kept only when their flags are on.
 */
#include "StyleSheetSkin.h"

#include "Failure.h"

#include <QFile>
#include <QRegularExpression>
#include <QWidget>

void StyleSheetSkin::LoadSkin(const QString& skinFile, const QString& section)
{
    // Any non-empty section is refused.
    if (!section.isEmpty())
        throw Failure(QStringLiteral("The skin %1 has no section \"%2\"").arg(skinFile, section));
    QFile file(skinFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(QStringLiteral("The skin %1 cannot be read: %2").arg(skinFile, file.errorString()),
            Failure::PathFileAccessError);
    try {
        // The file is read as UTF-8. A parse failure is thrown again with the file name added and
        // its own description kept.
        m_rules = StyleSheetRules::parse(QString::fromUtf8(file.readAll()));
    } catch (const Failure& f) {
        throw Failure(QStringLiteral("The skin %1 is not a style sheet: %2").arg(skinFile, f.description()));
    }
    // m_rules and m_loaded change only after parsing succeeds, so a failed reload leaves the
    // earlier skin in place.
    m_loaded = true;
}

QString StyleSheetSkin::sheetFor(const QString& windowName) const
{
    // An optional type name followed by "#" and the whole escaped name. For "Main", "QWidget#Main"
    // and "#Main" match, but "#Main QLabel" does not.
    const QRegularExpression ownSelector(QStringLiteral("^[A-Za-z_]*#%1$").arg(QRegularExpression::escape(windowName)));
    const bool controls = (m_options & SkinControls) != 0;
    return m_rules
        .filtered([&](const StyleSheetRules::Rule& rule, const StyleSheetRules::Declaration& d) {
            // One selector naming something else makes the whole rule a rule for the controls.
            const bool ownRule = std::all_of(rule.selectors.begin(), rule.selectors.end(),
                [&](const QString& s) { return ownSelector.match(s).hasMatch(); });
            if (!controls && !ownRule)
                return false;
            // The colour test comes first, so a property matching both tests follows the colour
            // flag.
            if (StyleSheetRules::isColour(d.property))
                return m_colours;
            if (StyleSheetRules::isMetric(d.property))
                return m_metrics;
            return true;
        })
        .text();
}

void StyleSheetSkin::ApplyWindow(QWidget* window)
{
    if (!m_loaded)
        throw Failure(QStringLiteral("No skin has been loaded"));
    if (!window)
        throw Failure(QStringLiteral("Invalid window handle"), 5);
    window->setStyleSheet(sheetFor(window->objectName()));
}

void RegisterSkinComponent()
{
    ComponentRegistry::instance().registerClass(
        SkinComponent::className(), [] { return std::make_shared<StyleSheetSkin>(); });
}
