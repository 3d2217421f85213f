#pragma once

class UserInteraction;

// The real outside components, registered under their class names for the life of this
// object: "Word.Application" routed per document to our engine or to LibreOffice (the
// running instance being another word processor of this user, never a LibreOffice of any
// Clerestine). Notes about saved documents are shown through ui, which must outlive it.
class ProductionComponents {
public:
    explicit ProductionComponents(UserInteraction& ui);
    ~ProductionComponents();
    ProductionComponents(const ProductionComponents&) = delete;
    ProductionComponents& operator=(const ProductionComponents&) = delete;
};
