#pragma once

#include <QCursor>

class QWidget;

// The main window's pointer as a value the commands test: 0 default, 1 arrow,
// 11 hourglass, 99 the window's custom (hand) pointer. Setting it sets the cursor.
class WindowPointer {
public:
    static constexpr int Default = 0;
    static constexpr int Arrow = 1;
    static constexpr int Hourglass = 11;
    static constexpr int Custom = 99;

    explicit WindowPointer(QWidget* window);

    int value() const { return m_value; }
    void set(int value);
    bool busy() const { return m_value == Hourglass; }

    void setCustomCursor(const QCursor& cursor);
    bool hasCustomCursor() const { return m_hasCustom; }

private:
    QWidget* m_window;
    int m_value = Default;
    QCursor m_custom;
    bool m_hasCustom = false;
};
