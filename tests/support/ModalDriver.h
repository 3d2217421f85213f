#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal dialog once its own event loop runs: tests of the real dialogs
// set one up, then call what opens the dialog. A dialog that never comes ends the wait
// after a few seconds (the test then fails on what it did not see).
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> act)
        : m_act(std::move(act))
    {
        m_clock.start();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal && m_clock.elapsed() < 5000)
                return;
            m_timer.stop();
            if (modal) {
                m_seen = true;
                QPointer<QWidget> dialog(modal);
                m_act(modal);
                // A dialog the test failed to close must not hold the whole run.
                QTimer::singleShot(3000, [dialog] {
                    if (dialog && dialog->isVisible())
                        dialog->close();
                });
            }
        });
        m_timer.start();
    }

    bool sawDialog() const { return m_seen; }

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_seen = false;
};
