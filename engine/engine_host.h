#pragma once

#include "messenger.h"
#include "plugin_registry.h"

#include <QUrl>

class QQmlEngine;
class QQuickView;

namespace velmoria {

// What the application module gets of the engine: the channels, the QML engine of the main
// view and the choice of the root item. The application never creates a window or an engine.
class EngineHost {
public:
    explicit EngineHost(QQuickView& view);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    Messenger& messenger() { return messenger_; }
    PluginRegistry& registry() { return registry_; }
    QQmlEngine& qmlEngine() const;
    QQuickView& view() const { return *view_; }

    // Loads the root item into the view; false, with the errors logged, when it fails to load.
    bool setRoot(const QUrl& url);

private:
    QQuickView* view_;
    Messenger messenger_;
    PluginRegistry registry_;
};

} // namespace velmoria
