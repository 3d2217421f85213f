#pragma once

class OptionsView;
class UserInteraction;

// What a removal call reads and talks to: the live options and the user.
struct RemovalContext {
    UserInteraction& ui;
    const OptionsView& options;
};
