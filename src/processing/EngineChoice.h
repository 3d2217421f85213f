#pragma once

#include <QString>

#include <optional>

// Who edits the formats both one of our engines and LibreOffice can open (Word 97, RTF, Word 2003
// XML and OpenDocument text): ours, with LibreOffice taking over what ours declines (the default);
// LibreOffice alone; or ours alone, a declined document then failing with the reason.
// WordprocessingML is always ours.
enum class EngineChoice { OwnFirst, LibreOfficeOnly, OwnOnly };

// The words the command line ("--engine") and the setting "Engine" use: "own-first",
// "libreoffice", "own". Anything else is no choice.
std::optional<EngineChoice> EngineChoiceNamed(const QString& name);
QString EngineChoiceName(EngineChoice choice);
