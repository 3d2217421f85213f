#pragma once

#include <QString>

// The program-wide title for message boxes: the product name, cut at its last space
// while it is longer than 40 characters.
QString SetAppTitle(const QString& productName);
