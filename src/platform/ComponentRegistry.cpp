/*
 * Keeps one process-wide table that maps a class name to a pair of factories. CreateObject and
 * GetObject in the header reach components only through this table, and they turn a null result
 * into Failure 429. The local file-system object is entered the first time the table is reached.
 */
#include "ComponentRegistry.h"

#include "LocalFileSystemObject.h"

ComponentRegistry& ComponentRegistry::instance()
{
    static ComponentRegistry registry;
    // The file-system object is part of the platform: present before anything registers.
    static const bool systemComponents = (LocalFileSystemObject::registerIn(registry), true);
    (void)systemComponents;
    return registry;
}

void ComponentRegistry::registerClass(const QString& className, Factory create, Factory running)
{
    m_entries[className] = Entry { std::move(create), std::move(running) };
}

void ComponentRegistry::unregisterClass(const QString& className)
{
    m_entries.erase(className);
}

bool ComponentRegistry::has(const QString& className) const
{
    return m_entries.count(className) != 0;
}

std::optional<ComponentRegistry::Entry> ComponentRegistry::entry(const QString& className) const
{
    const auto it = m_entries.find(className);
    if (it == m_entries.end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<Component> ComponentRegistry::create(const QString& className) const
{
    auto it = m_entries.find(className);
    if (it == m_entries.end() || !it->second.create)
        return nullptr;
    return it->second.create();
}

std::shared_ptr<Component> ComponentRegistry::running(const QString& className) const
{
    auto it = m_entries.find(className);
    if (it == m_entries.end() || !it->second.running)
        return nullptr;
    return it->second.running();
}
