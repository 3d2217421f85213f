#pragma once

#include <QString>

class FileListModel;
class UserInteraction;

// The sample documents in the Samples folder beside the program. Their paths are recorded
// once, scrambled, under the setting "Snapshot" (see SampleListRecord); "Load Sample/Example
// Files" lists them again.

QString SampleFolder(const QString& applicationFolder); // without a closing "/"

// Records the paths of the files now in the sample folder, joined by "|". A missing sample
// folder records the empty text, so the recording runs again at the next start. Throws
// Failure when the folder cannot be listed, the list is too long or the setting cannot be written.
void RecordSampleFiles(const QString& applicationFolder);

// Whether the start-up records the samples: the record is missing or empty, or an earlier
// version made it with the characters of this folder's path it could not keep lost.
bool SampleRecordNeeded(const QString& applicationFolder);

// Appends every recorded sample that still exists and is not listed yet, then asks every time
// whether to open the sample folder, and hands it to the desktop on Yes.
void LoadSampleFiles(UserInteraction& ui, FileListModel& list, const QString& applicationFolder);
