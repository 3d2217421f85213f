#pragma once

#include "EngineWordDocument.h"
#include "SingleDocumentApplication.h"

// "Word.Application" served by our own document engine, for WordprocessingML packages.
class EngineWordApplication : public SingleDocumentApplication<EngineWordDocument> {
public:
    explicit EngineWordApplication(WarningSink warnings = {});

    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;
};
