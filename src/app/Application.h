#pragma once

#include <memory>

class Form1;
class ProductionComponents;
class QtUserInteraction;

// The program as started from main: the real components registered, the real seam,
// the main window created (which runs its start-up) and shown.
class Application {
public:
    Application();
    ~Application();
    void showMainWindow();

private:
    std::unique_ptr<QtUserInteraction> m_ui;
    std::unique_ptr<ProductionComponents> m_components;
    std::unique_ptr<Form1> m_window;
};
