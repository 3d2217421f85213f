#pragma once

#include "SkinComponent.h"
#include "StyleSheetRules.h"

// Our skin component: the skin file is a Qt style sheet. Options bit 0 lets the skin reach
// the window's controls (without it only rules naming the window itself apply); ApplyColors
// and ApplyMetrics let the sheet's colours and sizes through. All three start off.
class StyleSheetSkin : public SkinComponent {
public:
    static constexpr int SkinControls = 1;

    // Throws Failure naming the file when it cannot be read or is no style sheet, or when a
    // section is asked for: our skin files hold one look.
    void LoadSkin(const QString& skinFile, const QString& section) override;
    int ApplyOptions() const override { return m_options; }
    void setApplyOptions(int options) override { m_options = options; }
    void setApplyColors(bool apply) override { m_colours = apply; }
    void setApplyMetrics(bool apply) override { m_metrics = apply; }
    // Throws Failure when no skin is loaded.
    void ApplyWindow(QWidget* window) override;

    // The sheet ApplyWindow gives a window of that object name.
    QString sheetFor(const QString& windowName) const;

private:
    StyleSheetRules m_rules;
    bool m_loaded = false;
    int m_options = 0;
    bool m_colours = false;
    bool m_metrics = false;
};

// Registers StyleSheetSkin under the skin component's class name.
void RegisterSkinComponent();
