/*
 * Gives each plug-in a registrar that forwards to the registry, which owns the added objects until
 * it is destroyed. Registrars hold a plain pointer, so they must not be used after that.
 */
#include "plugin_registry.h"

#include <QDebug>

namespace velmoria {

Messenger& PluginRegistrar::messenger() const
{
    return registry_->messenger();
}

QWindow* PluginRegistrar::window() const
{
    return registry_->window();
}

void PluginRegistrar::addPlugin(std::unique_ptr<QObject> plugin) const
{
    registry_->plugins_.push_back(std::move(plugin));
}

PluginRegistry::PluginRegistry(Messenger& messenger, QWindow* window)
    : messenger_(&messenger), window_(window)
{
}

PluginRegistry::~PluginRegistry()
{
    // Plug-ins go in the reverse order of their registration.
    while (!plugins_.empty())
        plugins_.pop_back();
}

std::unique_ptr<PluginRegistrar> PluginRegistry::registrarForPlugin(const QString& key)
{
    // A repeated key is recorded once but still gets a working registrar.
    if (keys_.contains(key))
        qWarning().noquote() << "Plug-in" << key << "is registered twice";
    else
        keys_.append(key);
    return std::unique_ptr<PluginRegistrar>(new PluginRegistrar(*this, key));
}

} // namespace velmoria
