/*
 * Opens and saves OpenDocument text through our own ODF engine, one active document at a time as
 * the base class keeps it. Opening sorts engine errors itself, so that a document the engine
 * declines surfaces as Failure::NativeRefused and can be handed to another engine.
 */
#include "OdfWordApplication.h"

#include "EngineCall.h"
#include "FileNameCodec.h"

OdfWordApplication::OdfWordApplication(WarningSink warnings)
    : SingleDocumentApplication(std::move(warnings))
{
}

std::shared_ptr<WordDocument> OdfWordApplication::DocumentsOpen(const QString& fileName)
{
    requireFileName(fileName);
    try {
        auto document = odf::OdfDocument::open(FileNameCodec::encodeStd(fileName));
        return activate(std::make_shared<OdfWordDocument>(std::move(document)));
    } catch (const engine::EngineError& e) {
        // Unsupported becomes a refusal that another engine may take up; every other engine error
        // becomes a Failure carrying only the engine's decoded message.
        if (e.kind() == engine::EngineError::Kind::Unsupported)
            throw Failure(FileNameCodec::decode(e.what()), Failure::NativeRefused);
        throw Failure(FileNameCodec::decode(e.what()));
    }
}

void OdfWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](OdfWordDocument& document, const QString& path) {
            // Saving goes through EngineCall, so a failed save is never turned into a refusal.
            EngineCall([&] { document.odfDocument().saveAs(FileNameCodec::encodeStd(path)); });
        },
        [](OdfWordDocument& document) { return document.odfDocument().warnings(); });
}
