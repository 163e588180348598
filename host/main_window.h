#pragma once

#include "engine/engine_host.h"

#include <QQuickView>

#include <functional>

namespace velmoria {

// The program's one window: a Quick view holding the engine the application module runs in.
// It is created hidden; the application module decides when it is shown. gameFolder holds the
// game's assets/; onThreadLetGo is told when a plug-in's end had to let a busy thread go.
class MainWindow {
public:
    explicit MainWindow(const QString& gameFolder, std::function<void()> onThreadLetGo = {});

    QQuickView& view() { return view_; }
    EngineHost& engineHost() { return engineHost_; }

private:
    QQuickView view_;
    EngineHost engineHost_;
};

} // namespace velmoria
