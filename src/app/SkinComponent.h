#pragma once

#include "ComponentRegistry.h"

#include <QString>

class QWidget;

// The skin component as the window reaches it, created by class name. The numbers are the
// dispatch members the window calls, in this order: 2, read 1, write 1, 5, 10, 3.
class SkinComponent : public Component {
public:
    static QString className() { return QStringLiteral("XtremeSkinFramework.SkinFramework"); }

    virtual void LoadSkin(const QString& skinFile, const QString& section) = 0; // member 2
    virtual int ApplyOptions() const = 0; // member 1, read
    virtual void setApplyOptions(int options) = 0; // member 1, write
    virtual void setApplyColors(bool apply) = 0; // member 5
    virtual void setApplyMetrics(bool apply) = 0; // member 10
    virtual void ApplyWindow(QWidget* window) = 0; // member 3
};
