/*
 * Starts the Qt application, shows the main window and runs the event loop.
 */
#include "Application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application program;
    program.showMainWindow();
    return app.exec();
}
