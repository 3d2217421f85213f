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
    if (auto saved = reopenSaved(fileName))
        return saved;
    try {
        auto document = odf::OdfDocument::open(FileNameCodec::encodeStd(fileName));
        return activate(std::make_shared<OdfWordDocument>(std::move(document)));
    } catch (const engine::EngineError& e) {
        if (e.kind() == engine::EngineError::Kind::Unsupported)
            throw Failure(FileNameCodec::decode(e.what()), Failure::NativeRefused);
        throw Failure(FileNameCodec::decode(e.what()));
    }
}

void OdfWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](OdfWordDocument& document, const QString& path, bool syncBeforeReplacing) {
            EngineCall([&] { document.odfDocument().saveAs(FileNameCodec::encodeStd(path), {}, syncBeforeReplacing); });
        },
        [](OdfWordDocument& document) { return document.odfDocument().warnings(); });
}
