/*
 * Keeps the list of sample files in the "Snapshot" setting and reads it back. RecordSampleFiles
 * lists the sample folder, joins the full paths with "|" and stores them through SampleListRecord.
 * SampleRecordNeeded tells the caller when that record must be written again. LoadSampleFiles
 * decodes the record with SampleListFromRecord and appends the files to the file list.
 */
#include "SampleFiles.h"

#include "FileListModel.h"
#include "FileScan.h"
#include "PathHelpers.h"
#include "SampleListRecord.h"
#include "Settings.h"
#include "UserInteraction.h"

namespace {
const QString kSnapshot = QStringLiteral("Snapshot");
}

QString SampleFolder(const QString& applicationFolder)
{
    return applicationFolder + QStringLiteral("/Samples");
}

void RecordSampleFiles(const QString& applicationFolder)
{
    const QString folder = SampleFolder(applicationFolder);
    // A missing folder gives an empty list, so the empty text is stored and SampleRecordNeeded
    // asks for the record again.
    const QStringList names = IsFolder(folder) ? GetFilesInFolder(folder, QStringLiteral("*.*")) : QStringList();
    QStringList paths;
    for (const QString& name : names)
        paths << folder + QLatin1Char('/') + name;
    WriteSetting(kSnapshot, SampleListRecord(paths.join(QLatin1Char('|'))));
}

bool SampleRecordNeeded(const QString& applicationFolder)
{
    const QString record = ReadSetting(kSnapshot, QString());
    // An empty record counts as no record at all.
    return record.isEmpty() || IsLossyRecordOf(record, SampleFolder(applicationFolder));
}

void LoadSampleFiles(UserInteraction& ui, FileListModel& list, const QString& applicationFolder)
{
    const QString recorded = SampleListFromRecord(ReadSetting(kSnapshot, QString()));
    if (!recorded.isEmpty()) {
        for (const QString& path : recorded.split(QLatin1Char('|'))) {
            // Files deleted since the recording are passed over, and a path already in the list is
            // not added a second time.
            if (PathExists(path) && !list.ListContainsPath(path))
                list.AppendPath(path);
        }
    }
    // This is asked even when nothing was appended.
    const auto answer
        = ui.message(QStringLiteral("Would you like this software to open the folder where these sample "
                                    "files are stored (so that you can view them before working with them)?"),
            UserInteraction::Buttons::YesNo, UserInteraction::Icon::None);
    if (answer == UserInteraction::Answer::Yes)
        ui.openInDesktop(SampleFolder(applicationFolder) + QLatin1Char('/'));
}
