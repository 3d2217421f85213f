#pragma once

#include <QString>

#include <memory>

class QWidget;
class SkinComponent;

// Restyles window with the skin file x/o.cjs of applicationFolder, when there is one: the
// window and its option buttons, check boxes, frames and labels take the button-face colour,
// then the skin component (created into skin when it is still empty) loads the file and
// draws the window. Without the file nothing changes. A failing step throws Failure and
// leaves what earlier steps changed.
void ApplySkin(QWidget* window, const QString& applicationFolder, std::shared_ptr<SkinComponent>& skin);

// Where the skin file lies in the application folder.
QString SkinFilePath(const QString& applicationFolder);
