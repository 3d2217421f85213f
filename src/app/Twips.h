#pragma once

#include <QWidget>
#include <QtMath>

// Places a widget from design coordinates in twips (15 twips to a pixel at 96 dpi).
inline int TwipsToPixels(int twips)
{
    return qRound(twips / 15.0);
}

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
