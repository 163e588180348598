#include "engine/app_loader.h"
#include "helpers/channel_calls.h"
#include "host/main_window.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace velmoria {
namespace {

TEST(MainWindow, RegistersTheFiveServicesInOrderAndStaysHidden)
{
    MainWindow window;
    Messenger& messenger = window.engineHost().messenger();

    EXPECT_EQ(window.engineHost().registry().pluginKeys(),
              (QStringList{"AudioPlugin", "FileSelectorPlugin", "PathsPlugin", "ScreenPlugin",
                           "WindowManagerPlugin"}));
    for (const char* channel : {"velmoria/audio", "velmoria/file_selector", "velmoria/paths",
                                "velmoria/screen", "velmoria/window_manager"})
        EXPECT_TRUE(messenger.hasMethodCallHandler(channel)) << channel;
    EXPECT_FALSE(window.view().isVisible());

    // Each service answers through the host's own messenger.
    const auto disposed =
        test::callError(messenger, "velmoria/audio", "getState", {{"playerId", "bgm_player"}});
    ASSERT_TRUE(disposed);
    EXPECT_EQ(disposed->code(), "disposed");
    EXPECT_EQ(test::call(messenger, "velmoria/audio", "create", {{"playerId", "bgm_player"}}),
              QVariant());
    EXPECT_EQ(test::call(messenger, "velmoria/audio", "getState", {{"playerId", "bgm_player"}}),
              "stopped");
    EXPECT_EQ(test::call(messenger, "velmoria/screen", "getAllDisplays").toList().size(),
              QGuiApplication::screens().size());
    EXPECT_EQ(test::call(messenger, "velmoria/window_manager", "isPreventClose"), false);
    EXPECT_EQ(test::callError(messenger, "velmoria/file_selector", "pick")->code(),
              "unimplemented");
    EXPECT_EQ(test::callError(messenger, "velmoria/paths", "getHome")->code(), "unimplemented");
}

TEST(MainWindow, TheApplicationModuleOpensItThroughTheWindowManager)
{
    const LoadedApp app = AppLoader::load(QStringLiteral(VELMORIA_GAME_DIR));
    ASSERT_TRUE(app) << app.error.toStdString();
    MainWindow window;

    ASSERT_TRUE(app.main(window.engineHost()));
    EXPECT_FALSE(window.view().isVisible()) << "shown before the module asked";

    ASSERT_TRUE(test::waitUntil([&] { return window.view().isVisible(); }));
    EXPECT_EQ(window.view().title(), "Velmoria");
    EXPECT_EQ(window.view().size(), QSize(1280, 720));
    EXPECT_EQ(window.view().color(), QColor(Qt::black));
    // The start-up's last call (focus) is answered before the window and its channels go.
    test::drainEvents();
}

} // namespace
} // namespace velmoria
