#pragma once

#include <QString>

#include <functional>

class UserInteraction;
class WindowPointer;

// "Add All Word File(s) In Folder": asks for an extension and a folder, walks the folder
// tree and appends every matching file, in walk order, through appendPath.
class AddAllFilesCommand {
public:
    AddAllFilesCommand(UserInteraction& ui, WindowPointer& pointer, QString label,
        std::function<void(const QString& path)> appendPath);

    void run();

    static QString prompt();

private:
    void addFilesOf(const QString& folder, const QString& pattern);

    UserInteraction& m_ui;
    WindowPointer& m_pointer;
    QString m_label;
    std::function<void(const QString&)> m_appendPath;
};
