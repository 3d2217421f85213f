#pragma once

#include <QString>

class UserInteraction;

// The one place the user chooses a folder: a modal picker titled title, opening on
// startFolder (also when it is empty or gone). Returns the absolute path without a
// trailing "/" (the root stays "/"), or empty text on cancel.
QString BrowseForFolder(UserInteraction& ui, const QString& title, const QString& startFolder);
