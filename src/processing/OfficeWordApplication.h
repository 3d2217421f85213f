#pragma once

#include "OfficeWordDocument.h"
#include "SingleDocumentApplication.h"

#include "OfficeConnection.h"
#include "OfficeInstallation.h"

#include <chrono>

// "Word.Application" for the documents LibreOffice's Writer reads, served by the program's one
// LibreOffice (started on the first document, ended when the program ends). An instance is
// cheap: it only holds the document it opened.
class OfficeWordApplication : public SingleDocumentApplication<OfficeWordDocument> {
public:
    // locate: where LibreOffice is; a document fails to open, naming LibreOffice, when it answers none.
    // callLimit: how long one LibreOffice call on a document may take before the document fails.
    explicit OfficeWordApplication(office::OfficeLocator locate = &office::OfficeInstallation::find,
        WarningSink warnings = {}, std::chrono::milliseconds callLimit = office::OfficeConnection::defaultCallLimit);

    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    // Our LibreOffice must not outlive the program, also when it ends at once: whoever starts it
    // calls this first.
    static void endOfficeWithProgram();
    void ActiveDocumentSaveAs(const QString& fileName) override;

protected:
    bool stillHeld(OfficeWordDocument& document) override;

private:
    office::OfficeLocator m_locate;
    std::chrono::milliseconds m_callLimit;
};
