#pragma once

#include <QString>

// Which engine serves a document, decided by its content, never its name: WordprocessingML
// packages (and anything the native engine explains better itself) go to the native engine,
// Word binary documents to our Word 97 engine and RTF to our RTF engine (each hands what it
// declines to LibreOffice), the other formats LibreOffice's Writer reads to the office engine.
struct DocumentRoute {
    enum class Engine { Native, Word97, Rtf, Office };

    Engine engine = Engine::Native;
    QString description; // but for Native: what the file is, "a legacy binary Word document (.doc)"

    static DocumentRoute of(const QString& path);
};
