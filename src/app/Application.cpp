#include "Application.h"

#include "Form1.h"
#include "ProductionComponents.h"
#include "QtUserInteraction.h"
#include "StyleSheetSkin.h"

#include <QCoreApplication>
#include <QRandomGenerator>

Application::Application()
    : m_ui(std::make_unique<QtUserInteraction>())
    , m_components(std::make_unique<ProductionComponents>(*m_ui))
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
