#include "Application.h"

#include "Form1.h"
#include "ProductionComponents.h"
#include "QtUserInteraction.h"
#include "Settings.h"
#include "StyleSheetSkin.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {
// How long LibreOffice may take over one step of an older-format document: the setting
// "Office Time Limit" in seconds, when it holds a number above 0.
std::chrono::seconds officeCallLimit()
{
    bool ok = false;
    const int seconds = ReadSetting(QStringLiteral("Office Time Limit"), QString()).toInt(&ok);
    return ok && seconds > 0 ? std::chrono::seconds(seconds) : ProductionComponents::defaultOfficeCallLimit;
}

// Who edits Word 97 and RTF documents: the setting "Engine", as --engine spells it; our own
// engine first when it holds anything else.
EngineChoice engineChoice()
{
    return EngineChoiceNamed(ReadSetting(QStringLiteral("Engine"), QString())).value_or(EngineChoice::OwnFirst);
}
}

Application::Application()
    : m_ui(std::make_unique<QtUserInteraction>())
    , m_components(std::make_unique<ProductionComponents>(*m_ui, officeCallLimit(), true, engineChoice()))
{
    QCoreApplication::setApplicationName(Form1::productName());
    RegisterSkinComponent();
    const QString folder = QCoreApplication::applicationDirPath();
    m_window = std::make_unique<Form1>(
        Form1Environment { *m_ui, folder, [] { return QRandomGenerator::global()->bounded(1, 101); } });
}

Application::~Application() = default;

void Application::showMainWindow()
{
    m_window->show();
}
