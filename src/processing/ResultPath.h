#pragma once

#include <QString>

class OptionsView;

// Where a document's result goes: the one answer for the run, its passes, the dry run and the
// claims that keep two documents from one result.
namespace ResultPath {
// In the chosen output folder, under the document's own name.
QString inFolder(const OptionsView& options, const QString& document);
// Over the original.
QString overOriginal(const QString& document);
// As the options ask; empty when they choose neither.
QString of(const OptionsView& options, const QString& document);
}
