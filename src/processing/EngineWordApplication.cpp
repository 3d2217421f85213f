/*
 * Opens and saves WordprocessingML documents through our engine, passing every engine call through
 * EngineCall so callers only see Failure. The base class keeps the single active document: opening
 * makes the new one active, and saving acts on it.
 */
#include "EngineWordApplication.h"

#include "EngineCall.h"
#include "FileNameCodec.h"

EngineWordApplication::EngineWordApplication(WarningSink warnings)
    : SingleDocumentApplication(std::move(warnings))
{
}

std::shared_ptr<WordDocument> EngineWordApplication::DocumentsOpen(const QString& fileName)
{
    requireFileName(fileName);
    // The file name is encoded for the engine's std::string interface.
    auto document = EngineCall([&] { return engine::Document::open(FileNameCodec::encodeStd(fileName)); });
    return activate(std::make_shared<EngineWordDocument>(std::move(document)));
}

void EngineWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](EngineWordDocument& document, const QString& path) {
            EngineCall([&] { document.engineDocument().saveAs(FileNameCodec::encodeStd(path)); });
        },
        [](EngineWordDocument& document) { return document.engineDocument().warnings(); });
}
