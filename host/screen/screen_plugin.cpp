/*
 * Reports screen areas over a method channel. The constructor routes calls into handle, which asks
 * Qt for the current screens on each call and keeps no copy, so a reply reflects the screens as
 * they are at that moment. displayOf gives both calls the same map layout.
 */
#include "screen_plugin.h"

#include "engine/channel_names.h"
#include "engine/plugin_registry.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmoria {

namespace {

// {visibleX, visibleY, visibleWidth, visibleHeight}; empty when there is no screen.
QVariantMap displayOf(const QScreen* screen)
{
    if (!screen)
        return {};
    // In a desktop of several screens, x or y can be negative.
    const QRect area = screen->availableGeometry();
    return {
        {QStringLiteral("visibleX"), double(area.x())},
        {QStringLiteral("visibleY"), double(area.y())},
        {QStringLiteral("visibleWidth"), double(area.width())},
        {QStringLiteral("visibleHeight"), double(area.height())},
    };
}

} // namespace

ScreenPlugin::ScreenPlugin(Messenger& messenger) : channel_(messenger, channels::screen)
{
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

ScreenPlugin::~ScreenPlugin()
{
    // Removed first because the handler captures this.
    channel_.setMethodCallHandler(nullptr);
}

void ScreenPlugin::registerWith(const PluginRegistrar& registrar)
{
    registrar.addPlugin(std::make_unique<ScreenPlugin>(registrar.messenger()));
}

void ScreenPlugin::handle(const MethodCall& call, const MethodResult& result) const
{
    if (call.method == QLatin1String("getPrimaryDisplay")) {
        // Without a primary screen this is a success with an empty map, not an error.
        result.success(displayOf(QGuiApplication::primaryScreen()));
    } else if (call.method == QLatin1String("getAllDisplays")) {
        // With no screens the reply is an empty list.
        QVariantList displays;
        for (const QScreen* screen : QGuiApplication::screens())
            displays << displayOf(screen);
        result.success(displays);
    } else {
        result.notImplemented();
    }
}

} // namespace velmoria
