#pragma once

#include "engine/engine_host.h"

#include <QQuickView>

namespace velmoria {

// The program's one window: a Quick view holding the engine the application module runs in.
// It is created hidden; the application module decides when it is shown.
class MainWindow {
public:
    MainWindow();

    QQuickView& view() { return view_; }
    EngineHost& engineHost() { return engineHost_; }

private:
    QQuickView view_;
    EngineHost engineHost_;
};

} // namespace velmoria
