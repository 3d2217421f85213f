#include "EngineWordApplication.h"

#include "EngineCall.h"

#include <QFile>
#include <QFileInfo>

EngineWordApplication::EngineWordApplication(WarningSink warnings)
    : SingleDocumentApplication(std::move(warnings))
{
}

std::shared_ptr<WordDocument> EngineWordApplication::DocumentsOpen(const QString& fileName)
{
    requireFileName(fileName);
    if (auto saved = reopenSaved(fileName))
        return saved;
    auto document = EngineCall([&] { return engine::Document::open(QFile::encodeName(fileName).toStdString()); });
    return activate(std::make_shared<EngineWordDocument>(std::move(document)));
}

void EngineWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](EngineWordDocument& document, const QString& path) {
            // Replacing its own earlier result while the original stays elsewhere puts no user's
            // only copy at risk: that save needs no sync of its own (the run is made durable at its end).
            const QString target = QFileInfo(path).absoluteFilePath();
            const bool ownResult
                = target == document.lastSavedTo() && target != QFileInfo(document.FullName()).absoluteFilePath();
            EngineCall(
                [&] { document.engineDocument().saveAs(QFile::encodeName(path).toStdString(), {}, !ownResult); });
            document.setLastSavedTo(target);
        },
        [](EngineWordDocument& document) { return document.engineDocument().warnings(); });
}
