#include "EngineWordApplication.h"

#include "EngineCall.h"

#include <QFile>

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
        [](EngineWordDocument& document, const QString& path, bool syncBeforeReplacing) {
            EngineCall([&] {
                document.engineDocument().saveAs(QFile::encodeName(path).toStdString(), {}, syncBeforeReplacing);
            });
        },
        [](EngineWordDocument& document) { return document.engineDocument().warnings(); });
}
