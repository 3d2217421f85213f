/*
 * Opens RTF files with our own engine and saves the active one back. Engine errors on open become
 * a Failure carrying the engine's message, and only the Unsupported kind is marked NativeRefused
 * so that a router may pass that file to another engine. Saving goes through saveActive, which
 * needs a name, writes through a link to the document itself and forwards the engine's notes.
 */
#include "RtfWordApplication.h"

#include "EngineCall.h"
#include "FileNameCodec.h"

RtfWordApplication::RtfWordApplication(WarningSink warnings)
    : SingleDocumentApplication(std::move(warnings))
{
}

std::shared_ptr<WordDocument> RtfWordApplication::DocumentsOpen(const QString& fileName)
{
    requireFileName(fileName);
    using Kind = engine::EngineError::Kind;
    try {
        // The name goes to the engine as an encoded std::string, and its error text is decoded
        // back the same way.
        auto document = rtf::RtfDocument::open(FileNameCodec::encodeStd(fileName));
        return activate(std::make_shared<RtfWordDocument>(std::move(document)));
    } catch (const engine::EngineError& e) {
        // LibreOffice cannot read what does not parse either: only a sound document is handed on.
        if (e.kind() == Kind::Unsupported)
            throw Failure(FileNameCodec::decode(e.what()), Failure::NativeRefused);
        throw Failure(FileNameCodec::decode(e.what()));
    }
}

void RtfWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](RtfWordDocument& document, const QString& path) {
            EngineCall([&] { document.rtfDocument().saveAs(FileNameCodec::encodeStd(path)); });
        },
        [](RtfWordDocument& document) { return document.rtfDocument().warnings(); });
}
