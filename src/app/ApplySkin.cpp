/*
 * Gives a window the platform's button-face colour and hands it to the skin component, but only
 * once the skin file is found. paintButtonFace colours one widget and SkinFilePath names the file;
 * ApplySkin uses both.
 */
#include "ApplySkin.h"

#include "SkinComponent.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

namespace {
void paintButtonFace(QWidget* widget)
{
    // The system's button-face colour, as the platform's palette gives it.
    QPalette palette = widget->palette();
    // Window is the role an auto-filled background is painted with, so copying the application
    // palette's Button colour into it gives the widget a button-face ground.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
}

QString SkinFilePath(const QString& applicationFolder)
{
    return applicationFolder + QStringLiteral("/x/o.cjs");
}

void ApplySkin(QWidget* window, const QString& applicationFolder, std::shared_ptr<SkinComponent>& skin)
{
    const QString skinFile = SkinFilePath(applicationFolder);
    // This is tested before anything changes, so a missing file, or a folder by that name, leaves
    // the window untouched.
    if (!QFileInfo(skinFile).isFile())
        return;

    paintButtonFace(window);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)
            || qobject_cast<QGroupBox*>(control) || qobject_cast<QLabel*>(control))
            paintButtonFace(control);
    }

    // The component is created only on the first call; a later call reuses the one already held in
    // skin.
    if (!skin)
        skin = CreateObject<SkinComponent>(SkinComponent::className());
    skin->LoadSkin(skinFile, QString());
    skin->setApplyOptions(skin->ApplyOptions() | 1);
    skin->setApplyColors(true);
    skin->setApplyMetrics(true);
    skin->ApplyWindow(window);
}
