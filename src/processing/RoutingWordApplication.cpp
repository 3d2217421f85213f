#include "RoutingWordApplication.h"

#include "DocumentRoute.h"
#include "Failure.h"

RoutingWordApplication::RoutingWordApplication(std::shared_ptr<WordApplication> native, Factory officeFactory)
    : m_native(std::move(native))
    , m_officeFactory(std::move(officeFactory))
    , m_active(m_native.get())
{
}

QString RoutingWordApplication::Name()
{
    return kWordApplicationName;
}

void RoutingWordApplication::Quit()
{
    m_native->Quit();
    if (m_office)
        m_office->Quit();
    m_active = m_native.get();
}

std::shared_ptr<WordDocument> RoutingWordApplication::DocumentsOpen(const QString& fileName)
{
    const DocumentRoute route = DocumentRoute::of(fileName);
    if (route.engine == DocumentRoute::Engine::Native) {
        auto document = m_native->DocumentsOpen(fileName);
        m_active = m_native.get();
        return document;
    }
    if (!m_office && m_officeFactory)
        m_office = m_officeFactory();
    if (!m_office)
        throw Failure(QStringLiteral("\"%1\" is %2; LibreOffice is needed for this format, and this copy of Clerestine "
                                     "was built without it.")
                          .arg(fileName, route.description),
            Failure::CannotCreateObject);
    m_office->SetDisplayAlerts(m_displayAlerts);
    auto document = m_office->DocumentsOpen(fileName);
    m_active = m_office.get();
    return document;
}

QString RoutingWordApplication::ViewType()
{
    return m_active->ViewType();
}

void RoutingWordApplication::SetViewType(const QString& type)
{
    m_active->SetViewType(type);
}

void RoutingWordApplication::SetDisplayAlerts(bool on)
{
    m_displayAlerts = on;
    m_native->SetDisplayAlerts(on);
    if (m_office)
        m_office->SetDisplayAlerts(on);
}

void RoutingWordApplication::ActiveDocumentSaveAs(const QString& fileName)
{
    m_active->ActiveDocumentSaveAs(fileName);
}
