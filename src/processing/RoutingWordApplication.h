#pragma once

#include "WordApplication.h"

#include <functional>
#include <memory>

// "Word.Application" as the program creates it: each document opened goes to the engine its
// content calls for (see DocumentRoute), and the other members follow the active document.
// The office engine is made on first need only, so .docx work never starts LibreOffice.
class RoutingWordApplication : public WordApplication {
public:
    using Factory = std::function<std::shared_ptr<WordApplication>()>;

    // officeFactory null: this build has no office engine.
    RoutingWordApplication(std::shared_ptr<WordApplication> native, Factory officeFactory);

    QString Name() override;
    void Quit() override;
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    QString ViewType() override;
    void SetViewType(const QString& type) override;
    void SetDisplayAlerts(bool on) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;

private:
    std::shared_ptr<WordApplication> m_native;
    Factory m_officeFactory;
    std::shared_ptr<WordApplication> m_office;
    WordApplication* m_active;
    bool m_displayAlerts = true;
};
