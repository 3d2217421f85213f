#include "BrowseForFolder.h"

#include "UserInteraction.h"

#include <QDir>

QString BrowseForFolder(UserInteraction& ui, const QString& title, const QString& startFolder)
{
    const QString chosen = ui.browseFolder(title, startFolder);
    // The callers build paths by appending "/", so a stray trailing one must not survive.
    return chosen.isEmpty() ? QString() : QDir::cleanPath(chosen);
}
