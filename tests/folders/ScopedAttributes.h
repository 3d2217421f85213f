#pragma once

#include "FileAttributes.h"

#include <QDir>
#include <QMap>

// Presents chosen attribute values (Linux never sets the system bit) for this object's life.
class ScopedAttributes {
public:
    explicit ScopedAttributes(QMap<QString, int> values)
    {
        QMap<QString, int> cleaned;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            cleaned.insert(QDir::cleanPath(it.key()), it.value());
        SetAttributeHookForTesting([cleaned](const QString& path) -> std::optional<int> {
            const auto it = cleaned.constFind(path);
            return it == cleaned.constEnd() ? std::nullopt : std::optional<int>(*it);
        });
    }
    ~ScopedAttributes() { SetAttributeHookForTesting({}); }
};
