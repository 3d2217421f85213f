#pragma once

#include <QString>

// The sample list as the setting "Snapshot" keeps it, and back. The list's UTF-8 bytes are
// scrambled as narrow codes, so every character of a path survives, whatever the folder is
// called; a list in plain ASCII gives the very record earlier versions made. Their records
// (the list's Windows-1252 codes scrambled) still read back: a record whose bytes are not
// UTF-8 is taken as one of those. Throws Failure as ScrambleText does.
QString SampleListRecord(const QString& list);
QString SampleListFromRecord(const QString& record);

// Whether a record names the samples of sampleFolder as earlier versions wrote them when
// the folder's path holds characters that Windows-1252 lacks: each of those as "?", so the
// samples could never load from it. Such a record is made again.
bool IsLossyRecordOf(const QString& record, const QString& sampleFolder);
