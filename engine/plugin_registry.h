#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWindow;

namespace velmoria {

class Messenger;
class PluginRegistry;

// What a plug-in receives to register itself: the messenger for its channels, the main window
// and a place to keep its objects for the life of the engine.
class PluginRegistrar {
public:
    Messenger& messenger() const;
    QWindow* window() const;
    const QString& key() const { return key_; }

    // The registry keeps the plug-in alive until the engine shuts down.
    void addPlugin(std::unique_ptr<QObject> plugin) const;

private:
    friend class PluginRegistry;
    PluginRegistrar(PluginRegistry& registry, QString key)
        : registry_(&registry), key_(std::move(key))
    {
    }
    PluginRegistry* registry_;
    QString key_;
};

class PluginRegistry {
public:
    PluginRegistry(Messenger& messenger, QWindow* window);
    ~PluginRegistry();
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // Hands out the registrar for one plug-in key. Keys are recorded in the order asked.
    [[nodiscard]] std::unique_ptr<PluginRegistrar> registrarForPlugin(const QString& key);

    QStringList pluginKeys() const { return keys_; }
    Messenger& messenger() const { return *messenger_; }
    QWindow* window() const { return window_; }

private:
    friend class PluginRegistrar;
    Messenger* messenger_;
    QWindow* window_;
    QStringList keys_;
    std::vector<std::unique_ptr<QObject>> plugins_;
};

} // namespace velmoria
