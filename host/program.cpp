/*
 * Takes the program from its names and window through loading and starting the application module
 * to the event loop and the exit status.
 */
#include "program.h"

#include "engine/app_loader.h"
#include "main_window.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace velmoria {

int runProgram(const QString& gameFolder)
{
    // The platform folders of the paths plug-in follow these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmoria"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmoria"));
    // Closing the main window ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // Lives outside the block because the callback may set it while the window is being destroyed.
    bool threadLetGo = false;
    int status = 0;
    {
        MainWindow window(gameFolder, [&threadLetGo] { threadLetGo = true; });
        const LoadedApp app = AppLoader::load(gameFolder);
        if (!app) {
            std::fprintf(stderr, "velmoria: %s\n", qPrintable(app.error));
            return 1;
        }
        if (!app.main(window.engineHost())) {
            std::fprintf(stderr, "velmoria: the application module failed to start\n");
            return 1;
        }
        status = QApplication::exec();
    }
    if (threadLetGo) {
        // _Exit runs no exit handlers or static destructors and need not flush stdio, so buffered
        // output is written first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace velmoria
