#pragma once

#include "EngineChoice.h"

#include <QString>

// Which engine serves a document, decided by its content, never its name: WordprocessingML
// packages (and anything the native engine explains better itself) go to the native engine,
// Word binary documents to our Word 97 engine, RTF to our RTF engine and Word 2003 XML to our
// Word 2003 XML engine (each hands what it declines to LibreOffice), the other formats
// LibreOffice's Writer reads to the office engine.
struct DocumentRoute {
    enum class Engine { Native, Word97, Rtf, WordMl, Office };

    Engine engine = Engine::Native;
    QString description; // what the file is, "an RTF document" (empty for Native)
    // Whether LibreOffice takes over what our Word 97, RTF or Word 2003 XML engine declines.
    bool officeTakesOver = true;

    // The route under `choice`: with LibreOffice alone, those three go to the office engine.
    static DocumentRoute of(const QString& path, EngineChoice choice = EngineChoice::OwnFirst);
};
