#include "main_window.h"

#include "register_generated_plugins.h"

namespace velmoria {

MainWindow::MainWindow(const QString& gameFolder, std::function<void()> onThreadLetGo)
    : engineHost_(view_)
{
    // A first frame only: the application module sets the real size, position and title.
    view_.setColor(Qt::black);
    view_.setTitle(QStringLiteral("Velmoria"));
    view_.resize(1280, 720);
    RegisterGeneratedPlugins(engineHost_.registry(), gameFolder, std::move(onThreadLetGo));
}

} // namespace velmoria
