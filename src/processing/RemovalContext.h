#pragma once

class OptionsView;
class UserInteraction;

// What a removal call reads and talks to: the live options and the user.
struct RemovalContext {
    UserInteraction& ui;
    const OptionsView& options;
    // Another pass over the document's result follows this one: the result is held for it
    // rather than written, where the word processor can hold it.
    bool anotherPassFollows = false;
    // This pass goes on from what the previous pass held: it opens that, not the file.
    bool goesOnFromHeld = false;
};
