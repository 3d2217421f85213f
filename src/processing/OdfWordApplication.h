#pragma once

#include "OdfWordDocument.h"
#include "SingleDocumentApplication.h"

// "Word.Application" served by our own OpenDocument text engine. A document the engine declines
// fails with Failure::NativeRefused naming the reason, for LibreOffice to take over; an encrypted
// or damaged one fails outright.
class OdfWordApplication : public SingleDocumentApplication<OdfWordDocument> {
public:
    explicit OdfWordApplication(WarningSink warnings = {});

    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;
};
