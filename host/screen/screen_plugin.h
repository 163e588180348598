#pragma once

#include "engine/method_channel.h"

namespace velmoria {

class PluginRegistrar;

// The displays on channels::screen: the primary one and all of them, each as its available
// area (the desktop without panels and docks) in the window manager's coordinates.
class ScreenPlugin : public QObject {
    Q_OBJECT

public:
    explicit ScreenPlugin(Messenger& messenger);
    ~ScreenPlugin() override;

    static void registerWith(const PluginRegistrar& registrar);

private:
    void handle(const MethodCall& call, const MethodResult& result) const;

    MethodChannel channel_;
};

} // namespace velmoria
