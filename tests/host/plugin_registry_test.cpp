/*
 * Checks that the plug-in registry lists keys in the order they were first asked for, and destroys
 * the plug-ins in the opposite order when it goes itself.
 */
#include "engine/messenger.h"
#include "engine/plugin_registry.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(PluginRegistry, RecordsKeysInOrderAndReleasesPluginsInReverse)
{
    Messenger messenger;
    QStringList destroyed;
    {
        PluginRegistry registry(messenger, nullptr);
        for (const QString key : {"audio", "file_selector", "paths", "screen", "window_manager"}) {
            const auto registrar = registry.registrarForPlugin(key);
            EXPECT_EQ(&registrar->messenger(), &messenger);
            auto plugin = std::make_unique<QObject>();
            // The signal comes from the object's destructor. The key is captured by value because
            // the loop variable is gone by then.
            QObject::connect(plugin.get(), &QObject::destroyed,
                             [&destroyed, key] { destroyed << key; });
            registrar->addPlugin(std::move(plugin));
        }
        // Asking again for a key keeps its first place.
        (void)registry.registrarForPlugin("paths");

        EXPECT_EQ(registry.pluginKeys(),
                  (QStringList{"audio", "file_selector", "paths", "screen", "window_manager"}));
        // Each registrar went at the end of its loop turn; the plug-ins go only with the registry,
        // at the end of this block.
        EXPECT_TRUE(destroyed.isEmpty()) << "plug-ins must outlive their registrars";
    }
    EXPECT_EQ(destroyed,
              (QStringList{"window_manager", "screen", "paths", "file_selector", "audio"}));
}

} // namespace
} // namespace velmoria
