#pragma once

#include "ComponentRegistry.h"

#include <QString>

#include <optional>

// A component registered under its class name for the life of this object, so that a test that
// ends early (a failed assertion) leaves nothing of its own in the registry; what was registered
// before, or its absence, comes back after. Scopes nest as blocks and members do.
class ScopedComponent {
public:
    ScopedComponent(QString className, ComponentRegistry::Factory create, ComponentRegistry::Factory running = {});
    // No component at all under className for the life of the object, as when one is missing.
    static ScopedComponent absent(QString className);
    ~ScopedComponent();
    ScopedComponent(const ScopedComponent&) = delete;
    ScopedComponent& operator=(const ScopedComponent&) = delete;

private:
    explicit ScopedComponent(QString className);

    QString m_className;
    std::optional<ComponentRegistry::Entry> m_before;
};
