#include "app_start_up.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_window_manager.h"
#include "helpers/qt_printing.h"
#include "services/storage_service.h"
#include "utils/asset_root.h"
#include "utils/velmoria_exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>

#include <functional>

namespace velmoria {
namespace {

using test::awaitTask;
using test::FakeScreenPlugin;

const QString sourceDir = QStringLiteral(VELMORIA_SOURCE_DIR);

// The start-up against fake window and display services, a settings file of the test's making
// and the shipped game configuration with its window defaults and titles changed.
class StartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousRoot_ = assetRoot();
        setAssetRoot(assets_.path());
        writeGameConfig();
    }

    void TearDown() override { setAssetRoot(previousRoot_); }

    void writeGameConfig() const
    {
        QFile shipped(sourceDir + "/assets/configs/game_config.json");
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        Json config = json::parse(shipped.readAll());
        config["game_title"] = "ひだまり";
        config["game_title_en"] = "Sunlit";
        config["default_window_size"] = Json{{"width", 1200}, {"height", 675}};
        writeAsset("assets/configs/game_config.json", json::write(config));
    }

    void writeAsset(const QString& path, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(assets_.filePath(path)).path());
        QFile file(assets_.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void storeSettings(const AppSettings::Changes& changes)
    {
        awaitTask(StorageService().saveSettings(AppSettings{}.copyWith(changes)));
    }

    // Runs the start-up and lets the window manager's ready step run out.
    void startUpAndSettle()
    {
        awaitTask(startUp());
        ASSERT_TRUE(test::processEventsUntil(
            [this] { return !window.callsOf("setPreventClose").isEmpty(); }));
    }

    QVariantMap options() const
    {
        const auto calls = window.callsOf("waitUntilReadyToShow");
        return calls.size() == 1 ? calls.first().arguments : QVariantMap();
    }

    test::FakePlatform platform;
    test::FakeWindowManagerPlugin window{platform.messenger()};
    FakeScreenPlugin screen{platform.messenger()};

private:
    QTemporaryDir assets_;
    QString previousRoot_;
};

TEST_F(StartUpTest, OpensAWindowOfTheDefaultSizeCentredAndTitledInJapanese)
{
    startUpAndSettle();

    QStringList methods = window.methods();
    const qsizetype focus = methods.indexOf("focus");
    EXPECT_GT(focus, methods.indexOf("waitUntilReadyToShow"));
    methods.removeAll("focus");
    EXPECT_EQ(methods, (QStringList{"ensureInitialized", "waitUntilReadyToShow", "show",
                                    "setPosition", "setAspectRatio", "setPreventClose"}));

    const QVariantMap given = options();
    EXPECT_EQ(given.value("width").toDouble(), 1200);
    EXPECT_EQ(given.value("height").toDouble(), 675);
    // Start-up centres the window itself, on the primary display's visible area.
    EXPECT_EQ(given.value("center"), QVariant(false));
    EXPECT_EQ(given.value("minWidth").toDouble(), 1200);
    EXPECT_EQ(given.value("minHeight").toDouble(), 675);
    EXPECT_EQ(given.value("backgroundColor").toLongLong(), 0xFF000000);
    EXPECT_EQ(given.value("skipTaskbar"), QVariant(false));
    EXPECT_EQ(given.value("title"), QVariant("ひだまり"));
    EXPECT_EQ(given.value("titleBarStyle"), QVariant("normal"));
    EXPECT_EQ(given.size(), 9);

    const QVariantMap moved = window.callsOf("setPosition").first().arguments;
    EXPECT_EQ(moved.value("x").toDouble(), 360);
    EXPECT_EQ(moved.value("y").toDouble(), 202.5);
    EXPECT_EQ(window.callsOf("setAspectRatio").first().arguments.value("ratio").toDouble(),
              1.7777777777777777);
    EXPECT_TRUE(window.preventClose());
    EXPECT_TRUE(window.isShown());
}

struct WindowCase {
    const char* name;
    AppSettings::Changes settings;
    double width;
    double height;
    // None: the window manager centres the window itself.
    std::optional<QPointF> position;
    QString title;
    QStringList failingScreenMethods = {};
};

TEST_F(StartUpTest, TakesTheWindowFromTheSettingsWithTheConfigurationAsFallback)
{
    // The display is 1920x1080; a window is centred on it unless it shows the saved position.
    const WindowCase cases[] = {
        {"nothing saved", {}, 1200, 675, QPointF(360, 202.5), "ひだまり"},
        {"width without height",
         {.windowWidth = 1600.0},
         1600,
         675,
         QPointF(160, 202.5),
         "ひだまり"},
        {"height without width", {.windowHeight = 900.0}, 1200, 900, QPointF(360, 90), "ひだまり"},
        {"saved on the display",
         {.windowWidth = 1600.0, .windowHeight = 900.0, .windowX = 100.0, .windowY = 50.0},
         1600,
         900,
         QPointF(100, 50),
         "ひだまり"},
        {"x without y", {.windowX = 100.0}, 1200, 675, QPointF(360, 202.5), "ひだまり"},
        {"saved on a display that is gone",
         {.windowWidth = 1600.0, .windowHeight = 900.0, .windowX = 3000.0, .windowY = 100.0},
         1600,
         900,
         QPointF(160, 90),
         "ひだまり"},
        {"display service broken",
         {.windowX = 100.0, .windowY = 50.0},
         1200,
         675,
         std::nullopt,
         "ひだまり",
         {"getPrimaryDisplay", "getAllDisplays"}},
        {"English", {.language = "en"}, 1200, 675, QPointF(360, 202.5), "Sunlit"},
        {"a language without texts", {.language = "fr"}, 1200, 675, QPointF(360, 202.5), "Sunlit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.clearCalls();
        for (const QString& method : c.failingScreenMethods)
            screen.failMethod(method);
        storeSettings(c.settings);

        startUpAndSettle();

        const QVariantMap given = options();
        EXPECT_EQ(given.value("width").toDouble(), c.width);
        EXPECT_EQ(given.value("height").toDouble(), c.height);
        EXPECT_EQ(given.value("center").toBool(), !c.position.has_value());
        EXPECT_EQ(given.value("title").toString(), c.title);
        const auto moves = window.callsOf("setPosition");
        ASSERT_EQ(moves.size(), c.position ? 1 : 0);
        if (c.position) {
            EXPECT_EQ(moves.first().arguments.value("x").toDouble(), c.position->x());
            EXPECT_EQ(moves.first().arguments.value("y").toDouble(), c.position->y());
        }
        screen.clearFailures();
    }
}

struct SizeCase {
    const char* name;
    QByteArray settingsFile;
    double width;
    double height;
};

TEST_F(StartUpTest, RaisesASavedSizeBelowTheMinimumToIt)
{
    // The minimum is the configured default size, 1200x675; the display is 1920x1080.
    const SizeCase cases[] = {
        {"both below", R"({"window_width": 800, "window_height": 450})", 1200, 675},
        {"width below", R"({"window_width": 1000, "window_height": 900})", 1200, 900},
        {"height below", R"({"window_width": 1600, "window_height": 600})", 1600, 675},
        {"a fraction below", R"({"window_width": 1199.5, "window_height": 674.9})", 1200, 675},
        {"exactly the minimum", R"({"window_width": 1200, "window_height": 675})", 1200, 675},
        {"above", R"({"window_width": 1600, "window_height": 900})", 1600, 900},
        {"negative and zero", R"({"window_width": -1600, "window_height": 0})", 1200, 675},
        {"below without the other side", R"({"window_height": 300})", 1200, 675},
        // Too large for a number: the whole file reads as damaged.
        {"beyond any number", R"({"window_width": 1e999, "window_height": 300})", 1200, 675},
    };
    const QString folder = platform.documentsDirectory() + "/Velmoria";
    QDir().mkpath(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.clearCalls();
        QFile file(folder + "/settings.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.settingsFile);
        file.close();

        startUpAndSettle();

        EXPECT_EQ(options().value("width").toDouble(), c.width);
        EXPECT_EQ(options().value("height").toDouble(), c.height);
        // Centred with the size the window opens at.
        const QVariantMap moved = window.callsOf("setPosition").value(0).arguments;
        EXPECT_EQ(moved.value("x").toDouble(), (1920 - c.width) / 2);
        EXPECT_EQ(moved.value("y").toDouble(), (1080 - c.height) / 2);
    }
}

TEST_F(StartUpTest, ADamagedSettingsFileOpensTheDefaultWindow)
{
    const QString folder = platform.documentsDirectory() + "/Velmoria";
    QDir().mkpath(folder);
    QFile file(folder + "/settings.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"window_width\": ");
    file.close();

    startUpAndSettle();

    EXPECT_EQ(options().value("width").toDouble(), 1200);
    EXPECT_EQ(options().value("height").toDouble(), 675);
    EXPECT_EQ(options().value("title"), QVariant("ひだまり"));
    const QVariantMap moved = window.callsOf("setPosition").value(0).arguments;
    EXPECT_EQ(moved.value("x").toDouble(), 360);
}

struct FailureCase {
    const char* name;
    std::function<void()> breakIt;
    QStringList methods;
};

TEST_F(StartUpTest, AFailureBeforeTheWindowIsReadyLeavesItHidden)
{
    const FailureCase cases[] = {
        {"damaged game configuration",
         [this] { writeAsset("assets/configs/game_config.json", "{"); },
         {"ensureInitialized"}},
        {"window manager not initialised",
         [this] { window.failMethod("ensureInitialized"); },
         {"ensureInitialized"}},
        {"options refused",
         [this] { window.failMethod("waitUntilReadyToShow"); },
         {"ensureInitialized", "waitUntilReadyToShow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.clearCalls();
        c.breakIt();

        EXPECT_ANY_THROW(awaitTask(startUp()));
        test::drainEvents();

        EXPECT_EQ(window.methods(), c.methods);
        EXPECT_FALSE(window.isShown());
        window.clearFailures();
        writeGameConfig();
    }
}

TEST_F(StartUpTest, FailsWithTheConfigurationsCauseWhenItIsMissing)
{
    QFile::remove(QDir(assetRoot()).filePath("assets/configs/game_config.json"));
    try {
        awaitTask(startUp());
        ADD_FAILURE() << "started without a game configuration";
    } catch (const VelmoriaException& error) {
        EXPECT_TRUE(error.message().startsWith(
            "Failed to load game_config.json. This file is required to run the game: "))
            << error.message().toStdString();
    }
}

} // namespace
} // namespace velmoria
