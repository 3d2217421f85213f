#pragma once

#include <QString>

// A small three-page RTF document whose every header, footer and body page carries a word of
// its own, so that each page's rendered text tells what it shows.
struct RtfFixture {
    bool firstPageDiffers = false; // page 1 has its own header and footer
    bool frames = false; // the main header also holds a table and a text box

    QString text() const;
    bool write(const QString& path) const;

    static const QStringList& headerWords();
    static const QStringList& footerWords();
    static const QStringList& bodyWords();
};
