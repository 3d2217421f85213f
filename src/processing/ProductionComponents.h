#pragma once

#include "EngineChoice.h"

#include <chrono>

class UserInteraction;

// The real outside components, registered under their class names for the life of this
// object: "Word.Application" routed per document to our engine or to LibreOffice (the
// running instance being another word processor of this user, never a LibreOffice of any
// Clerestine). Notes about saved documents are shown through ui, which must outlive it.
class ProductionComponents {
public:
    // officeCallLimit: how long one LibreOffice call on a document may take before that document
    // fails and LibreOffice is replaced.
    // lookForRunning: whether another word processor of the user can be found running; a worker
    // process of a larger run leaves that question to the run, which asks it once.
    static constexpr std::chrono::seconds defaultOfficeCallLimit { 180 };
    // engine: who edits the formats both our engines and LibreOffice can.
    explicit ProductionComponents(UserInteraction& ui, std::chrono::seconds officeCallLimit = defaultOfficeCallLimit,
        bool lookForRunning = true, EngineChoice engine = EngineChoice::OwnFirst);
    ~ProductionComponents();
    ProductionComponents(const ProductionComponents&) = delete;
    ProductionComponents& operator=(const ProductionComponents&) = delete;
};
