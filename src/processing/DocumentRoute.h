#pragma once

#include <QString>

// Which engine serves a document, decided by its content, never its name: WordprocessingML
// packages (and anything the native engine explains better itself) go to the native engine;
// the formats LibreOffice's Writer reads go to the office engine.
struct DocumentRoute {
    enum class Engine { Native, Office };

    Engine engine = Engine::Native;
    QString description; // for Office: what the file is, "a legacy binary Word document (.doc)"

    static DocumentRoute of(const QString& path);
};
