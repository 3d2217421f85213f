/*
 * Opens Word 97–2003 binary files with our own engine and saves the active one back through
 * saveActive. An engine error of kind Unsupported, Encrypted or Damaged becomes an EngineFailure
 * marked NativeRefused, so a caller can offer the file to another engine. Any other kind carries
 * code 0 and simply fails.
 */
#include "Word97WordApplication.h"

#include "EngineCall.h"
#include "FileNameCodec.h"

Word97WordApplication::Word97WordApplication(WarningSink warnings)
    : SingleDocumentApplication(std::move(warnings))
{
}

std::shared_ptr<WordDocument> Word97WordApplication::DocumentsOpen(const QString& fileName)
{
    requireFileName(fileName);
    using Kind = engine::EngineError::Kind;
    try {
        auto document = word97::BinaryDocument::open(FileNameCodec::encodeStd(fileName));
        return activate(std::make_shared<Word97WordDocument>(std::move(document)));
    } catch (const engine::EngineError& e) {
        // What LibreOffice may still read: encrypted, damaged or unknown structures.
        const bool declined = e.kind() == Kind::Unsupported || e.kind() == Kind::Encrypted || e.kind() == Kind::Damaged;
        throw EngineFailure(e, declined ? Failure::NativeRefused : 0);
    }
}

void Word97WordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    saveActive(
        fileName,
        [](Word97WordDocument& document, const QString& path) {
            EngineCall([&] { document.binaryDocument().saveAs(FileNameCodec::encodeStd(path)); });
        },
        [](Word97WordDocument& document) { return document.binaryDocument().warnings(); });
}
