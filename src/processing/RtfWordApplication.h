#pragma once

#include "RtfWordDocument.h"
#include "SingleDocumentApplication.h"

// "Word.Application" served by our own RTF engine. A document the engine declines fails with
// Failure::NativeRefused naming the reason, for LibreOffice to take over; one that does not parse
// (groups that do not close, nesting without end) fails outright, as LibreOffice cannot read it.
class RtfWordApplication : public SingleDocumentApplication<RtfWordDocument> {
public:
    explicit RtfWordApplication(WarningSink warnings = {});

    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;
};
