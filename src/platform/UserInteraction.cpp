#include "UserInteraction.h"

UserInteraction::Answer UserInteraction::message(const QString& text, Buttons buttons, Icon icon,
                                                 const QString& title)
{
    return showMessage(text, titleOrDefault(title), buttons, icon);
}

QString UserInteraction::input(const QString& prompt, const QString& defaultAnswer, const QString& title)
{
    return showInput(prompt, titleOrDefault(title), defaultAnswer);
}
