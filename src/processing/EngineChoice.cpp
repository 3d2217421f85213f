/*
 * Translates between EngineChoice values and the words used for them, in both directions, through
 * one three-entry table, so a spelling read from the command line or the setting matches the name
 * written back.
 */
#include "EngineChoice.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<EngineChoice, const char*>, 3> kNames { {
    { EngineChoice::OwnFirst, "own-first" },
    { EngineChoice::LibreOfficeOnly, "libreoffice" },
    { EngineChoice::OwnOnly, "own" },
} };
}

std::optional<EngineChoice> EngineChoiceNamed(const QString& name)
{
    // Surrounding spaces and letter case are ignored, so " Own " gives OwnOnly; a word matching no
    // entry gives no choice.
    for (const auto& [choice, spelling] : kNames)
        if (name.trimmed().compare(QLatin1String(spelling), Qt::CaseInsensitive) == 0)
            return choice;
    return std::nullopt;
}

QString EngineChoiceName(EngineChoice choice)
{
    for (const auto& [each, spelling] : kNames)
        if (each == choice)
            return QLatin1String(spelling);
    // An empty QString for a value the table does not list.
    return {};
}
