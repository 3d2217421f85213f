/*
 * Computes where a document's result goes from the options: the output folder under the document's
 * file name, over the original, or empty; the folder wins when both are set.
 */
#include "ResultPath.h"

#include "OptionsView.h"
#include "PathHelpers.h"

namespace ResultPath {

QString inFolder(const OptionsView& options, const QString& document)
{
    // For example folder out and document /in/a.doc give out/a.doc.
    return CollapseBackslashes(options.outputFolderFor(document) + QLatin1Char('/') + FileNameOfPath(document));
}

QString overOriginal(const QString& document)
{
    return CollapseBackslashes(document);
}

QString of(const OptionsView& options, const QString& document)
{
    if (options.saveToFolder())
        return inFolder(options, document);
    if (options.saveBesideOriginal())
        return overOriginal(document);
    return {};
}

}
