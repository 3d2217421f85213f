#pragma once

#include <QObject>

#include <map>

class QWidget;
class WindowPointer;

// The window's pointer while the mouse moves: each surface given a rule sets the window's
// pointer when the mouse moves over the surface itself (not over a control inside it).
// Surfaces without a rule leave the pointer as the last rule set it; no rule changes the hourglass.
class HoverPointerRules : public QObject {
    Q_OBJECT
public:
    explicit HoverPointerRules(WindowPointer& pointer, QObject* parent = nullptr);

    // Tracks the mouse over surface and gives it the pointer value it sets.
    void add(QWidget* surface, int pointerValue);
    // The window's pointer after a move over a surface whose rule sets ruleValue.
    static int pointerAfter(int ruleValue, int current);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPointer& m_pointer;
    std::map<QObject*, int> m_rules;
};
