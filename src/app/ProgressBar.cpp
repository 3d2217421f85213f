/*
 * Starts the bar at 0 of 100 with centred text; setText stores the caption and repaints.
 */
#include "ProgressBar.h"

ProgressBar::ProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void ProgressBar::setText(const QString& caption)
{
    m_caption = caption;
    update();
}
