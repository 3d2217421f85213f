#include "ProductionComponents.h"

#include "ComponentRegistry.h"
#include "EngineWordApplication.h"
#include "RoutingWordApplication.h"
#include "RunningWordProcessor.h"
#include "UserInteraction.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeConnection.h"
#include "OfficeWordApplication.h"
#endif

ProductionComponents::ProductionComponents(UserInteraction& ui)
{
    UserInteraction* seam = &ui;
    const auto note = [seam](const QString& text) {
        seam->message(text, UserInteraction::Buttons::Ok, UserInteraction::Icon::Information);
    };
    RoutingWordApplication::Factory office;
#ifdef CLERESTINE_HAVE_OFFICE
    office = [note] { return std::make_shared<OfficeWordApplication>(&office::OfficeInstallation::find, note); };
#endif
    ComponentRegistry::instance().registerClass(
        kWordClass,
        [note, office] { return std::make_shared<RoutingWordApplication>(std::make_shared<EngineWordApplication>(note), office); },
        [] {
            // Our own LibreOffice is a helper, never "a word processor running".
            std::set<qint64> ours;
#ifdef CLERESTINE_HAVE_OFFICE
            if (const auto pid = office::OfficeConnection::runningPid())
                ours.insert(*pid);
#endif
            return RunningWordProcessor::find(QStringLiteral("/proc"), ours);
        });
}

ProductionComponents::~ProductionComponents()
{
    ComponentRegistry::instance().unregisterClass(kWordClass);
}
