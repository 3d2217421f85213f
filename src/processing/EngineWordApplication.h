#pragma once

#include "WordApplication.h"

#include <functional>
#include <memory>

class EngineWordDocument;

// "Word.Application" served by our own document engine: no window, no process, one
// active document at a time.
class EngineWordApplication : public WordApplication {
public:
    // Where notes about a saved document go (a removed signature, say).
    using WarningSink = std::function<void(const QString&)>;
    explicit EngineWordApplication(WarningSink warnings = {});

    QString Name() override;
    void Quit() override;
    std::shared_ptr<WordDocument> DocumentsOpen(const QString& fileName) override;
    QString ViewType() override;
    void SetViewType(const QString& type) override;
    void SetDisplayAlerts(bool on) override;
    void ActiveDocumentSaveAs(const QString& fileName) override;

private:
    EngineWordDocument& active();

    WarningSink m_warnings;
    std::shared_ptr<EngineWordDocument> m_active;
    int m_viewType = 3;
    bool m_displayAlerts = true;
};
