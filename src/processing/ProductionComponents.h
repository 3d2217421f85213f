#pragma once

class UserInteraction;

// Registers the real outside components under their class names: "Word.Application"
// served by our document engine (the running instance being another word processor of
// this user). Notes about saved documents are shown through ui.
void RegisterProductionComponents(UserInteraction& ui);
