#pragma once

#include "SingleDocumentApplication.h"
#include "Word97WordDocument.h"

// "Word.Application" served by our own Word 97–2003 engine. Opening a document the engine
// declines (an older Word, an encrypted file, a structure it does not know) fails with
// Failure::NativeRefused naming the reason.
class Word97WordApplication : public SingleDocumentApplication<Word97WordDocument> {
public:
    explicit Word97WordApplication(WarningSink warnings = {});

    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;
};
