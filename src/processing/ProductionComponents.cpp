#include "ProductionComponents.h"

#include "ComponentRegistry.h"
#include "EngineWordApplication.h"
#include "RoutingWordApplication.h"
#include "RtfWordApplication.h"
#include "RunningWordProcessor.h"
#include "SavedDocuments.h"
#include "UserInteraction.h"
#include "Word97WordApplication.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeProfile.h"
#include "OfficeWordApplication.h"
#endif

ProductionComponents::ProductionComponents(
    UserInteraction& ui, std::chrono::seconds officeCallLimit, bool lookForRunning, EngineChoice engine)
{
    UserInteraction* seam = &ui;
    const auto note = [seam](const QString& text) {
        seam->message(text, UserInteraction::Buttons::Ok, UserInteraction::Icon::Information);
    };
    // One pass hands the document it saved to the next pass over that file.
    const auto saved = std::make_shared<SavedDocuments>();
    RoutingWordApplication::Factory office;
#ifdef CLERESTINE_HAVE_OFFICE
    // What a killed run left of its LibreOffice goes now, whether or not this run needs one.
    office::OfficeProfile::removeStale();
    office = [note, officeCallLimit, saved] {
        auto application
            = std::make_shared<OfficeWordApplication>(&office::OfficeInstallation::find, note, officeCallLimit);
        application->setSavedDocuments(saved);
        return application;
    };
#endif
    ComponentRegistry::instance().registerClass(
        kWordClass,
        [note, office, saved, engine] {
            auto native = std::make_shared<EngineWordApplication>(note);
            native->setSavedDocuments(saved);
            auto word97 = std::make_shared<Word97WordApplication>(note);
            word97->setSavedDocuments(saved);
            auto rtf = std::make_shared<RtfWordApplication>(note);
            rtf->setSavedDocuments(saved);
            return std::make_shared<RoutingWordApplication>(native, office, word97, note, rtf, engine);
        },
        // Our own LibreOffice, like any Clerestine's, is known by its command line and never counts.
        lookForRunning ? ComponentRegistry::Factory([] { return RunningWordProcessor::find(); })
                       : ComponentRegistry::Factory());
}

ProductionComponents::~ProductionComponents()
{
    ComponentRegistry::instance().unregisterClass(kWordClass);
}
