/*
 * Keeps the commands' numeric pointer value and mirrors it onto the window's cursor. A custom
 * cursor may be loaded before or after value 99 is chosen, and it shows once both have happened.
 */
#include "WindowPointer.h"

#include <QWidget>

WindowPointer::WindowPointer(QWidget* window)
    : m_window(window)
{
}

void WindowPointer::set(int value)
{
    m_value = value;
    switch (value) {
    case Hourglass:
        m_window->setCursor(Qt::WaitCursor);
        break;
    case Custom:
        // Without a loaded image the platform's default pointer shows.
        if (m_hasCustom)
            m_window->setCursor(m_custom);
        else
            m_window->unsetCursor();
        break;
    case Arrow:
        m_window->setCursor(Qt::ArrowCursor);
        break;
    default:
        // Any value other than 1, 11 or 99, including 0, is stored as given and shows the default
        // pointer.
        m_window->unsetCursor();
        break;
    }
}

void WindowPointer::setCustomCursor(const QCursor& cursor)
{
    m_custom = cursor;
    m_hasCustom = true;
    // The cursor is applied at once only if 99 is already the value; otherwise a later set(Custom)
    // applies it.
    if (m_value == Custom)
        m_window->setCursor(m_custom);
}
