#include "engine/app_loader.h"
#include "helpers/channel_calls.h"
#include "host/main_window.h"

#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace velmoria {
namespace {

using Json = nlohmann::ordered_json;

TEST(MainWindow, RegistersTheFiveServicesInOrderAndStaysHidden)
{
    MainWindow window(test::gameDir());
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

// A home folder of the test's own, so that no settings of the machine's user are read or written.
class TemporaryHome {
public:
    TemporaryHome() : previous_(qgetenv("HOME"))
    {
        qputenv("HOME", folder_.path().toLocal8Bit());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"})
            if (qEnvironmentVariableIsSet(name))
                saved_.emplace_back(name, qgetenv(name));
        for (const auto& [name, value] : saved_)
            qunsetenv(name);
    }
    ~TemporaryHome()
    {
        qputenv("HOME", previous_);
        for (const auto& [name, value] : saved_)
            qputenv(name, value);
    }

    QString settingsFile() const { return folder_.filePath("Documents/Velmoria/settings.json"); }

private:
    QTemporaryDir folder_;
    QByteArray previous_;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

QString shippedGameTitle()
{
    QFile file(test::gameDir() + QStringLiteral("/assets/configs/game_config.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromStdString(Json::parse(file.readAll().toStdString()).at("game_title"));
}

TEST(MainWindow, OpensAtTheDefaultSizeAndClosingSavesOnlyItsGeometry)
{
    const TemporaryHome home;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(home.settingsFile()).path()));
    {
        QFile settings(home.settingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"language": "ja", "text_speed": 0.25, "bgm_volume": 0.3})");
    }

    const LoadedApp app = AppLoader::load(test::gameDir());
    ASSERT_TRUE(app) << app.error.toStdString();
    MainWindow window(test::gameDir());
    ASSERT_TRUE(app.main(window.engineHost()));
    EXPECT_FALSE(window.view().isVisible()) << "shown before the module asked";

    ASSERT_TRUE(test::waitUntil([&] { return window.view().isVisible(); }));
    EXPECT_EQ(window.view().title(), shippedGameTitle());
    EXPECT_EQ(window.view().size(), QSize(1280, 720));
    EXPECT_EQ(window.view().color(), QColor(Qt::black));
    ASSERT_TRUE(test::waitUntil([&] { return window.view().rootObject() != nullptr; }));
    // The last step of showing the window, which start-up does not wait for.
    ASSERT_TRUE(test::waitUntil([&] {
        return test::call(window.engineHost().messenger(), "velmoria/window_manager",
                          "isPreventClose") == true;
    }));

    // The close button: the module saves the geometry, releases the engine, then closes.
    window.view().setPosition(40, 30);
    const QPoint frame = window.view().framePosition();
    window.view().close();
    ASSERT_TRUE(test::waitUntil([&] { return !window.view().isVisible(); }));
    test::drainEvents();
    // The software renderer frees the textures of items only with a frame that it renders after
    // they went. How far the game got before the close depends on the machine's speed (on a busy
    // one the title and its logo are up), so the screens go and one more frame is rendered.
    window.view().setSource(QUrl());
    window.view().grabWindow();

    QFile settings(home.settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const Json saved = Json::parse(settings.readAll().toStdString());
    EXPECT_EQ(saved.value("language", ""), "ja");
    EXPECT_EQ(saved.value("text_speed", 0.0), 0.25);
    EXPECT_EQ(saved.value("bgm_volume", 0.0), 0.3);
    EXPECT_EQ(saved.value("window_width", 0.0), 1280.0);
    EXPECT_EQ(saved.value("window_height", 0.0), 720.0);
    EXPECT_EQ(saved.value("window_x", 0.0), frame.x());
    EXPECT_EQ(saved.value("window_y", 0.0), frame.y());
}

TEST(MainWindow, ShowsAStartUpFailureInsteadOfStayingHidden)
{
    const TemporaryHome home;
    // A regular file where the documents folder belongs: the paths service cannot create it.
    const QString documents = QFileInfo(QFileInfo(home.settingsFile()).path()).path();
    {
        QFile file(documents);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    const LoadedApp app = AppLoader::load(test::gameDir());
    ASSERT_TRUE(app) << app.error.toStdString();
    MainWindow window(test::gameDir());
    ASSERT_TRUE(app.main(window.engineHost()));

    ASSERT_TRUE(test::waitUntil([&] { return window.view().isVisible(); }));
    // The window shows before the failure's view is set on it.
    ASSERT_TRUE(test::waitUntil([&] { return window.view().rootObject() != nullptr; }));
    const QQuickItem* root = window.view().rootObject();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), "startUpFailure");
    const auto* error = root->findChild<QQuickItem*>("startUpFailureError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->property("text").toString().contains(documents))
        << error->property("text").toString().toStdString();
    // The close button reaches the module, which ends the program with code 1.
    EXPECT_EQ(
        test::call(window.engineHost().messenger(), "velmoria/window_manager", "isPreventClose"),
        true);
}

} // namespace
} // namespace velmoria
