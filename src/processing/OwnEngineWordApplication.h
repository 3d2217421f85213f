#pragma once

#include "EngineCall.h"
#include "FileNameCodec.h"
#include "OwnEngineWordDocument.h"
#include "SingleDocumentApplication.h"

#include "EngineError.h"

// "Word.Application" served by one of our engines that edit a single file (RTF, Word 2003 XML,
// OpenDocument text). A document the engine declines fails with Failure::NativeRefused naming the
// reason, for LibreOffice to take over; one that does not parse fails outright, as LibreOffice
// cannot read it.
template <class Doc> class OwnEngineWordApplication : public SingleDocumentApplication<OwnEngineWordDocument<Doc>> {
    using Base = SingleDocumentApplication<OwnEngineWordDocument<Doc>>;

public:
    explicit OwnEngineWordApplication(typename Base::WarningSink warnings = {})
        : Base(std::move(warnings))
    {
    }

    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override
    {
        Base::requireFileName(fileName);
        try {
            auto document = Doc::open(FileNameCodec::encodeStd(fileName));
            return Base::activate(std::make_shared<OwnEngineWordDocument<Doc>>(std::move(document)));
        } catch (const engine::EngineError& e) {
            throw EngineFailure(e, e.kind() == engine::EngineError::Kind::Unsupported ? Failure::NativeRefused : 0);
        }
    }

    void ActiveDocumentSaveAs(const QString& fileName) override
    {
        Base::saveActive(
            fileName,
            [](OwnEngineWordDocument<Doc>& document, const QString& path) {
                EngineCall([&] { document.engineDocument().saveAs(FileNameCodec::encodeStd(path)); });
            },
            [](OwnEngineWordDocument<Doc>& document) { return document.engineDocument().warnings(); });
    }
};
