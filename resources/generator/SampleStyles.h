#pragma once

#include <QByteArray>

// The styles part of the sample documents: serif body text, sans-serif title, headings,
// headers and footers, with tab stops for centred and right-aligned header text.
QByteArray SampleStyles();
