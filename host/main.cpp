#include "engine/app_loader.h"
#include "main_window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The platform folders of the paths plug-in follow these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmoria"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmoria"));
    // Closing the main window ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);

    velmoria::MainWindow window;

    const velmoria::LoadedApp app =
        velmoria::AppLoader::load(QCoreApplication::applicationDirPath());
    if (!app) {
        std::fprintf(stderr, "velmoria: %s\n", qPrintable(app.error));
        return 1;
    }
    if (!app.main(window.engineHost())) {
        std::fprintf(stderr, "velmoria: the application module failed to start\n");
        return 1;
    }
    return QApplication::exec();
}
