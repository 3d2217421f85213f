#pragma once

class UserInteraction;

// Registers the real outside components under their class names: "Word.Application"
// routed per document to our engine or to LibreOffice (the running instance being another
// word processor of this user, never our own LibreOffice). Notes about saved documents are
// shown through ui.
void RegisterProductionComponents(UserInteraction& ui);
