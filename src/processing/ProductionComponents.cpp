/*
 * Registers, for the life of this object, the factory that builds the routing "Word.Application",
 * and unregisters it on destruction. Each routing application it builds gets fresh applications
 * for the .docx, Word 97, RTF, WordML and ODF engines and, when built with LibreOffice support, a
 * factory for LibreOffice applications. All of them share one HeldDocument and a note sink that
 * shows messages through ui. The running-instance factory is registered only when lookForRunning
 * is set.
 */
#include "ProductionComponents.h"

#include "ComponentRegistry.h"
#include "EngineWordApplication.h"
#include "HeldDocument.h"
#include "OdfWordApplication.h"
#include "RoutingWordApplication.h"
#include "RtfWordApplication.h"
#include "RunningWordProcessor.h"
#include "UserInteraction.h"
#include "Word97WordApplication.h"
#include "WordMlWordApplication.h"

#ifdef CLERESTINE_HAVE_OFFICE
#include "OfficeProfile.h"
#include "OfficeWordApplication.h"
#endif

ProductionComponents::ProductionComponents(
    UserInteraction& ui, std::chrono::seconds officeCallLimit, bool lookForRunning, EngineChoice engine)
{
    // note captures ui through this pointer, so ui must outlive every application that keeps note.
    UserInteraction* seam = &ui;
    const auto note = [seam](const QString& text) {
        seam->message(text, UserInteraction::Buttons::Ok, UserInteraction::Icon::Information);
    };
    // A pass that another pass over the same document follows hands its document on unwritten.
    const auto held = std::make_shared<HeldDocument>();
    // Left empty without LibreOffice support, which RoutingWordApplication reads as no LibreOffice
    // at all.
    RoutingWordApplication::Factory office;
#ifdef CLERESTINE_HAVE_OFFICE
    // What a killed run left of its LibreOffice goes now, whether or not this run needs one.
    office::OfficeProfile::removeStale();
    // Each call builds a new LibreOffice application; the seconds limit converts implicitly to the
    // milliseconds it takes.
    office = [note, officeCallLimit, held] {
        auto application
            = std::make_shared<OfficeWordApplication>(&office::OfficeInstallation::find, note, officeCallLimit);
        application->setHeldDocument(held);
        return application;
    };
#endif
    // held is captured by value, so every routing application this registration builds, and each
    // engine in it, shares the one HeldDocument.
    ComponentRegistry::instance().registerClass(
        kWordClass,
        [note, office, held, engine] {
            auto native = std::make_shared<EngineWordApplication>(note);
            native->setHeldDocument(held);
            auto word97 = std::make_shared<Word97WordApplication>(note);
            word97->setHeldDocument(held);
            auto rtf = std::make_shared<RtfWordApplication>(note);
            rtf->setHeldDocument(held);
            auto wordml = std::make_shared<WordMlWordApplication>(note);
            wordml->setHeldDocument(held);
            auto odf = std::make_shared<OdfWordApplication>(note);
            odf->setHeldDocument(held);
            auto routing
                = std::make_shared<RoutingWordApplication>(native, office, word97, note, rtf, engine, wordml, odf);
            routing->setHeldDocument(held);
            return routing;
        },
        // Our own LibreOffice, like any Clerestine's, is known by its command line and never counts.
        lookForRunning ? ComponentRegistry::Factory([] { return RunningWordProcessor::find(); })
                       : ComponentRegistry::Factory());
}

ProductionComponents::~ProductionComponents()
{
    // Unregistering here ends the class's availability together with this object.
    ComponentRegistry::instance().unregisterClass(kWordClass);
}
