#pragma once

#include <QString>
#include <QStringList>

class UserInteraction;

// The documents a command line names, in order: a document as given; for a folder, the files
// matching pattern that "Add All Word File(s) In Folder" would add from it. A link is listed as
// the document it leads to, and a document reached twice (directly or through links) is listed
// once. Walk failures are reported through ui.
// When `places` is given, it receives for each document the folder it was found in relative to
// the folder argument that led to it ("" for the folder itself and for documents named directly).
QStringList CollectDocuments(
    UserInteraction& ui, const QStringList& paths, const QString& pattern, QStringList* places = nullptr);
