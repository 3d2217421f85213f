#pragma once

#include <QString>
#include <QStringList>

class UserInteraction;

// The documents a command line names, in order: a document as given; for a folder, the files
// matching pattern that "Add All Word File(s) In Folder" would add from it. A link is listed as
// the document it leads to, and a document reached twice (directly or through links) is listed
// once. Walk failures are reported through ui.
QStringList CollectDocuments(UserInteraction& ui, const QStringList& paths, const QString& pattern);
