#pragma once

#include "Failure.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// An outside component (the word processor, the file-system object, the skin),
// created by its class name as the program has always reached them.
class Component {
public:
    virtual ~Component() = default;
};

// Maps class names to factories. Production registers the real components at start;
// tests register fakes. Creating an unknown name fails as creating a missing component does.
class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    struct Entry {
        Factory create;
        Factory running;
    };

    static ComponentRegistry& instance();

    // create: a new instance of its own; running: the instance already running, or null.
    void registerClass(const QString& className, Factory create, Factory running = {});
    void unregisterClass(const QString& className);
    bool has(const QString& className) const;
    // What is registered under className, so that whoever replaces it for a while can put it back.
    std::optional<Entry> entry(const QString& className) const;

    std::shared_ptr<Component> create(const QString& className) const;
    std::shared_ptr<Component> running(const QString& className) const;

private:
    std::map<QString, Entry> m_entries;
};

// A new instance of className, as T; throws Failure 429 when none can be made.
template <class T> std::shared_ptr<T> CreateObject(const QString& className)
{
    auto object = std::dynamic_pointer_cast<T>(ComponentRegistry::instance().create(className));
    if (!object)
        throw Failure(
            QStringLiteral("ActiveX component can't create object: %1").arg(className), Failure::CannotCreateObject);
    return object;
}

// The running instance of className, as T; throws Failure 429 when none runs.
template <class T> std::shared_ptr<T> GetObject(const QString& className)
{
    auto object = std::dynamic_pointer_cast<T>(ComponentRegistry::instance().running(className));
    if (!object)
        throw Failure(
            QStringLiteral("ActiveX component can't create object: %1").arg(className), Failure::CannotCreateObject);
    return object;
}
