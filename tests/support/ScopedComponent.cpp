/*
 * Registers or removes a component class in ComponentRegistry for the life of the object, and on
 * destruction puts back the entry that was there before, or its absence.
 */
#include "ScopedComponent.h"

// m_before is read in the initializer list, before the body changes the registry. m_className is
// declared first, so it is already set when entry() reads it.
ScopedComponent::ScopedComponent(
    QString className, ComponentRegistry::Factory create, ComponentRegistry::Factory running)
    : m_className(std::move(className))
    , m_before(ComponentRegistry::instance().entry(m_className))
{
    ComponentRegistry::instance().registerClass(m_className, std::move(create), std::move(running));
}

ScopedComponent::ScopedComponent(QString className)
    : m_className(std::move(className))
    , m_before(ComponentRegistry::instance().entry(m_className))
{
    ComponentRegistry::instance().unregisterClass(m_className);
}

// Returns by value even though copying is deleted, which C++17's guaranteed elision of the
// returned temporary allows.
ScopedComponent ScopedComponent::absent(QString className)
{
    return ScopedComponent(std::move(className));
}

// Without an earlier entry the class is unregistered, so the registry ends as it began.
ScopedComponent::~ScopedComponent()
{
    auto& registry = ComponentRegistry::instance();
    if (m_before)
        registry.registerClass(m_className, m_before->create, m_before->running);
    else
        registry.unregisterClass(m_className);
}
