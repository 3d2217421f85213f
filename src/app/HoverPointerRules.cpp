/*
 * Installs itself as the event filter of each added surface. On a mouse move over a surface's own
 * area, it sets the shared WindowPointer to that surface's value, unless the hourglass is showing.
 */
#include "HoverPointerRules.h"

#include "WindowPointer.h"

#include <QMouseEvent>
#include <QWidget>

HoverPointerRules::HoverPointerRules(WindowPointer& pointer, QObject* parent)
    : QObject(parent)
    , m_pointer(pointer)
{
}

void HoverPointerRules::add(QWidget* surface, int pointerValue)
{
    m_rules[surface] = pointerValue;
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
    // The entry is removed when the surface is destroyed, so the map keeps no stale key.
    connect(surface, &QObject::destroyed, this, [this](QObject* gone) { m_rules.erase(gone); });
}

int HoverPointerRules::pointerAfter(int ruleValue, int current)
{
    // Example: a button's Custom rule turns Default into Custom, but Hourglass stays Hourglass.
    return current == WindowPointer::Hourglass ? current : ruleValue;
}

bool HoverPointerRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto rule = m_rules.find(watched);
    auto* surface = qobject_cast<QWidget*>(watched);
    if (rule == m_rules.end() || !surface)
        return false;
    // A move passed up from a control inside the surface belongs to that control.
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (surface->childAt(at))
        return false;
    const int next = pointerAfter(rule->second, m_pointer.value());
    if (next != m_pointer.value())
        m_pointer.set(next);
    // Every event is passed on, so the surface still receives its moves.
    return false;
}
