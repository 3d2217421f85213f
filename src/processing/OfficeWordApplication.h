#pragma once

#include "WordApplication.h"

#include "OfficeInstallation.h"

#include <functional>
#include <memory>

class OfficeWordDocument;

// "Word.Application" for the documents LibreOffice's Writer reads, served by the program's one
// LibreOffice (started on the first document, ended when the program ends). An instance is
// cheap: it only holds the document it opened.
class OfficeWordApplication : public WordApplication {
public:
    using WarningSink = std::function<void(const QString&)>;
    // locate: where LibreOffice is; a document fails to open, naming LibreOffice, when it answers none.
    explicit OfficeWordApplication(office::OfficeLocator locate = &office::OfficeInstallation::find,
                                   WarningSink warnings = {});

    QString Name() override;
    void Quit() override;
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    QString ViewType() override;
    void SetViewType(const QString& type) override;
    void SetDisplayAlerts(bool on) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;

private:
    OfficeWordDocument& active();

    office::OfficeLocator m_locate;
    WarningSink m_warnings;
    std::shared_ptr<OfficeWordDocument> m_active;
    int m_viewType = 3;
};
