#pragma once

#include <QString>

#include <functional>

class UserInteraction;

// What the window takes from outside: the user-interaction seam, the folder its
// resources are looked up in, and the draw that decides on the home page.
struct Form1Environment {
    UserInteraction& ui;
    QString applicationFolder; // without a closing "/"
    std::function<int()> homePageDraw; // a whole number from 1 to 100
};
