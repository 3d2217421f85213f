#include "ProductionComponents.h"

#include "ComponentRegistry.h"
#include "EngineWordApplication.h"
#include "RunningWordProcessor.h"
#include "UserInteraction.h"

void RegisterProductionComponents(UserInteraction& ui)
{
    UserInteraction* seam = &ui;
    ComponentRegistry::instance().registerClass(
        kWordClass,
        [seam] {
            return std::make_shared<EngineWordApplication>([seam](const QString& note) {
                seam->message(note, UserInteraction::Buttons::Ok, UserInteraction::Icon::Information);
            });
        },
        [] { return RunningWordProcessor::find(); });
}
