#pragma once

#include "EngineChoice.h"

#include <QString>

// Which engine serves a document, decided by its content, never its name: WordprocessingML
// packages (and anything the native engine explains better itself) go to the native engine,
// Word binary documents to our Word 97 engine, RTF to our RTF engine, Word 2003 XML to our Word
// 2003 XML engine and OpenDocument text to our OpenDocument engine (each hands what it declines to
// LibreOffice), the other formats LibreOffice's Writer reads to the office engine.
struct DocumentRoute {
    enum class Engine { Native, Word97, Rtf, WordMl, Odf, Office };

    Engine engine = Engine::Native;
    QString description; // what the file is, "an RTF document" (empty for Native)
    // Whether LibreOffice takes over what one of our engines but the .docx one declines.
    bool officeTakesOver = true;

    // The route under `choice`: with LibreOffice alone, those four go to the office engine.
    static DocumentRoute of(const QString& path, EngineChoice choice = EngineChoice::OwnFirst);
};
