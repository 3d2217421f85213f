#pragma once

#include <QString>

#include <functional>

class UserInteraction;

// The browse button beside the output folder box: picks a folder, starting where this
// button left off last time, and sets the box to it followed by "/" (the root unchanged).
class OutputFolderCommand {
public:
    OutputFolderCommand(UserInteraction& ui, QString label, std::function<void(const QString& text)> setOutputFolder);

    void run();

private:
    UserInteraction& m_ui;
    QString m_label;
    std::function<void(const QString&)> m_setOutputFolder;
};
