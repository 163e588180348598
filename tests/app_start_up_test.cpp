/*
 * Awaits the real start-up coroutine against fake platform services and checks what reaches the
 * window manager: the options, the order of the calls, the position and whether the window ends up
 * shown. A test first prepares the inputs, a game configuration under a temporary asset root and,
 * where it matters, a settings file in the fake documents folder, then starts up and reads the
 * recorded calls. Tables of cases share one set of fakes, so recorded calls and injected failures
 * have to be cleared between rows. The later tests give the start-up a view and an engine host of
 * their own and check the failure screen, its texts and the exit code passed to a callback.
 */
#include "app_start_up.h"
#include "engine/engine_host.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_window_manager.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/errors.h"
#include "platform/asset_root.h"
#include "platform/platform_channels.h"
#include "services/storage_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace velmoria {
namespace {

using test::awaitTask;
using test::FakeScreenPlugin;

// The shipped configuration is found through this path and not through assetRoot(), which points
// at the temporary folder while a test runs.
const QString sourceDir = test::sourceDir();

// The start-up against fake window and display services, a settings file of the test's making
// and the shipped game configuration with its window defaults and titles changed.
class StartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the root is replaced, so that TearDown can put the global value back for
        // the tests that follow in the same process.
        previousRoot_ = assetRoot();
        setAssetRoot(assets_.path());
        writeGameConfig();
    }

    void TearDown() override { setAssetRoot(previousRoot_); }

    // Takes every key but three from the shipped file. Tests that damage the configuration call
    // this again to restore it, since opening for writing drops the old content.
    void writeGameConfig() const
    {
        QFile shipped(sourceDir + "/assets/configs/game_config.json");
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        Json config = json::parse(shipped.readAll());
        config["game_title"] = "ひだまり";
        config["game_title_en"] = "Sunlit";
        // Smaller than the 1920x1080 display in both directions, so centring gives a visible
        // offset: (1920 - 1200) / 2 = 360 and (1080 - 675) / 2 = 202.5.
        config["default_window_size"] = Json{{"width", 1200}, {"height", 675}};
        writeAsset("assets/configs/game_config.json", json::write(config));
    }

    void writeAsset(const QString& path, const QByteArray& content) const
    {
        // QFile creates a missing file but not the folders above it, and the temporary root starts
        // out empty.
        QDir().mkpath(QFileInfo(assets_.filePath(path)).path());
        QFile file(assets_.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The changes are applied to default settings and not to the stored ones, so a field set by an
    // earlier row is back at its default here, and an empty set of changes stores plain defaults.
    void storeSettings(const AppSettings::Changes& changes)
    {
        awaitTask(StorageService().saveSettings(AppSettings{}.copyWith(changes)));
    }

    // Runs the start-up and lets the window manager's ready step run out.
    void startUpAndSettle()
    {
        awaitTask(startUp());
        // Apart from focus, setPreventClose is the last call a good start-up makes, so once it is
        // recorded the show, the position and the ratio are too. A second start-up in one test
        // must clear the recorded calls first, or this wait ends at once on the old call.
        ASSERT_TRUE(test::processEventsUntil(
            [this] { return !window.callsOf("setPreventClose").isEmpty(); }));
        // The window's answers to its last calls, so that the showing finishes within the test.
        test::drainEvents();
    }

    // Gives an empty map unless the call was made exactly once, so a missing or repeated call
    // shows up as failed value checks and not as a read past the end of the list.
    QVariantMap options() const
    {
        const auto calls = window.callsOf("waitUntilReadyToShow");
        return calls.size() == 1 ? calls.first().arguments : QVariantMap();
    }

    // Must stay above the two plugins: their initialisers take its messenger, and members are
    // built in the order of declaration and destroyed in reverse.
    test::FakePlatform platform;
    test::FakeWindowManagerPlugin window{platform.messenger()};
    FakeScreenPlugin screen{platform.messenger()};

private:
    // The folder is deleted with the fixture, after TearDown has pointed the asset root away from
    // it.
    QTemporaryDir assets_;
    QString previousRoot_;
};

TEST_F(StartUpTest, OpensAWindowOfTheDefaultSizeCentredAndTitledInJapanese)
{
    startUpAndSettle();

    QStringList methods = window.methods();
    // The place of focus among the later calls is left open, so it is checked by itself and then
    // removed, however often it occurs, before the exact comparison. If it never comes, indexOf
    // gives -1, which is not greater than any result for the ready call, and the check fails.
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
    // 0xFF000000 is 4278190080, more than a signed 32-bit integer holds, so the argument is read
    // as a 64-bit one.
    EXPECT_EQ(given.value("backgroundColor").toLongLong(), 0xFF000000);
    EXPECT_EQ(given.value("skipTaskbar"), QVariant(false));
    EXPECT_EQ(given.value("title"), QVariant("ひだまり"));
    EXPECT_EQ(given.value("titleBarStyle"), QVariant("normal"));
    // The nine keys checked above are the whole map; an option added to the start-up fails here
    // until it gets a check of its own.
    EXPECT_EQ(given.size(), 9);

    const QVariantMap moved = window.callsOf("setPosition").first().arguments;
    EXPECT_EQ(moved.value("x").toDouble(), 360);
    // The half pixel is kept: the position goes out as a fraction and is not rounded.
    EXPECT_EQ(moved.value("y").toDouble(), 202.5);
    // The ratio comes from the opening size, 1200 / 675, and is compared without a tolerance.
    EXPECT_EQ(window.callsOf("setAspectRatio").first().arguments.value("ratio").toDouble(),
              1.7777777777777777);
    EXPECT_TRUE(window.preventClose());
    EXPECT_TRUE(window.isShown());
}

// One row of the settings table: what is saved, and the size, position and title that must come of
// it. The last field has a default, so only the row with a broken display service fills it.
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

// A saved side counts by itself and the other comes from the configuration, so a width of 1600
// alone opens at 1600x675. A saved x alone is not enough for a position and the window is centred.
// An x of 3000 lies beyond the 1920 wide display, so that window is centred with its saved size:
// (1920 - 1600) / 2 = 160 and (1080 - 900) / 2 = 90. With no display to ask, even a complete saved
// position is passed over.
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
        // The fake keeps its record from row to row. Without this, options() would find two ready
        // calls and return an empty map, and the wait in startUpAndSettle would end on the
        // previous row's call.
        window.clearCalls();
        for (const QString& method : c.failingScreenMethods)
            screen.failMethod(method);
        storeSettings(c.settings);

        startUpAndSettle();

        const QVariantMap given = options();
        EXPECT_EQ(given.value("width").toDouble(), c.width);
        EXPECT_EQ(given.value("height").toDouble(), c.height);
        // The two ways of placing the window exclude each other: either the start-up sends center
        // as false and then exactly one setPosition, or it sends true and no position at all.
        EXPECT_EQ(given.value("center").toBool(), !c.position.has_value());
        EXPECT_EQ(given.value("title").toString(), c.title);
        const auto moves = window.callsOf("setPosition");
        // An assertion and not an expectation, because first() below must not be called on an
        // empty list.
        ASSERT_EQ(moves.size(), c.position ? 1 : 0);
        if (c.position) {
            EXPECT_EQ(moves.first().arguments.value("x").toDouble(), c.position->x());
            EXPECT_EQ(moves.first().arguments.value("y").toDouble(), c.position->y());
        }
        // The next row counts on a working display service unless it names failures of its own.
        screen.clearFailures();
    }
}

// Holds the settings file as text and not as AppSettings, so that a row can contain what no finite
// double can, such as 1e999.
struct SizeCase {
    const char* name;
    QByteArray settingsFile;
    double width;
    double height;
};

// Each side is raised without regard to the other or to the ratio: 1000x900 becomes 1200x900, and
// 1600x600 becomes 1600x675. A negative side is not read as its absolute value, so -1600 opens at
// 1200.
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
    // No start-up has run yet in this fixture, so the folder may not exist, and QFile would not
    // create it.
    QDir().mkpath(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.clearCalls();
        QFile file(folder + "/settings.json");
        // Each row replaces the whole text; the tail of a longer earlier row would otherwise
        // follow the new JSON and make it unreadable.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.settingsFile);
        // Closed before the start-up, because the text may still sit in the buffer of the QFile
        // until then.
        file.close();

        startUpAndSettle();

        EXPECT_EQ(options().value("width").toDouble(), c.width);
        EXPECT_EQ(options().value("height").toDouble(), c.height);
        // Centred with the size the window opens at.
        const QVariantMap moved = window.callsOf("setPosition").value(0).arguments;
        // Without a recorded call, value(0) yields an empty entry and both coordinates read as 0,
        // which no row expects: the widest, 1600, gives an x of 160 and the tallest, 900, a y of
        // 90.
        EXPECT_EQ(moved.value("x").toDouble(), (1920 - c.width) / 2);
        EXPECT_EQ(moved.value("y").toDouble(), (1080 - c.height) / 2);
    }
}

// The text breaks off after the colon, so it is no JSON at all. Damaged settings count as nothing
// saved and the start-up succeeds, while a damaged game configuration makes it fail.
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

// The expected calls are the complete list, so its last entry shows how far the start-up got
// before it gave up.
struct FailureCase {
    const char* name;
    std::function<void()> breakIt;
    QStringList methods;
};

// ensureInitialized stands in every row, since the fake records a call even when told to fail it,
// and a damaged configuration does not stop the window manager from being initialised.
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
        // Delivers what is still queued, so that a show sent late would be on record before the
        // checks.
        test::drainEvents();

        EXPECT_EQ(window.methods(), c.methods);
        EXPECT_FALSE(window.isShown());
        // Both kinds of damage are undone after each row, whichever of them the row did.
        window.clearFailures();
        writeGameConfig();
    }
}

TEST_F(StartUpTest, FailsWithTheConfigurationsCauseWhenItIsMissing)
{
    // SetUp has moved the asset root to the temporary folder, so this removes the test's copy and
    // leaves the shipped file alone.
    QFile::remove(QDir(assetRoot()).filePath("assets/configs/game_config.json"));
    try {
        awaitTask(startUp());
        // A start-up that returns normally never enters the handler, and without this line the
        // test would pass with nothing checked.
        ADD_FAILURE() << "started without a game configuration";
    } catch (const VelmoriaException& error) {
        // Only the beginning is compared; the underlying cause follows the colon.
        EXPECT_TRUE(error.message().startsWith(
            "Failed to load game_config.json. This file is required to run the game: "))
            << error.message().toStdString();
    }
}

// The window as a failed start-up leaves it: a view of the test's own for the failure to show
// in, with the program's end recorded instead of carried out.
class FailureWindow {
public:
    FailureWindow()
    {
        // The module's QML lives in its resources under qrc:/Velmoria.
        host_.qmlEngine().addImportPath(QStringLiteral("qrc:/"));
        // Connected without a context object, so the connection lasts as long as the engine does.
        QObject::connect(&host_.qmlEngine(), &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& errors) {
                             for (const QQmlError& error : errors)
                                 warnings << error.toString();
                         });
    }

    // True when start-up succeeded.
    bool startUp()
    {
        // The callback holds this object and is called again by the quit and close buttons after
        // the function has returned, so the object must outlive the whole failure screen.
        return awaitTask(startUpOrShowFailure(host_, [this](int code) { exits << code; }), 60000);
    }

    QQuickView& view() { return view_; }
    // Null until a failure screen is loaded into the view, which is also how the tests tell that
    // none was shown.
    QQuickItem* root() const { return view_.rootObject(); }
    // Looks through all descendants but not at the root itself, whose name the tests read
    // directly.
    QQuickItem* item(const QString& objectName) const
    {
        return root() ? root()->findChild<QQuickItem*>(objectName) : nullptr;
    }
    QString text(const QString& objectName) const
    {
        const QQuickItem* found = item(objectName);
        // A marker and not an empty string, since an empty text is what several rows expect of the
        // folder line.
        return found ? found->property("text").toString() : QStringLiteral("<missing>");
    }

    QList<int> exits;
    QStringList warnings;

private:
    // The host is given the view, so the view comes first and is destroyed last. The two lists are
    // declared above both, so a warning raised while the engine goes down still finds a living
    // list.
    QQuickView view_;
    EngineHost host_{view_};
};

class StartUpFailureTest : public StartUpTest {
protected:
    // The paths service, answering this folder for the documents.
    void answerDocuments(const QString& documents)
    {
        // The handler is called long after this function returns, so it holds both folders by
        // value. It answers for the whole channel, which is why the support folder has to be
        // passed on as well.
        MethodChannel(platform.messenger(), channels::paths)
            .setMethodCallHandler([documents, support = platform.applicationSupportDirectory()](
                                      const MethodCall& call, const MethodResult& result) {
                if (call.method == u"getDocumentsDirectory")
                    result.success(documents);
                else if (call.method == u"getApplicationSupportDirectory")
                    result.success(support);
                else
                    result.notImplemented();
            });
    }

    // A documents folder under a regular file: no one can create it or anything in it, root
    // included.
    QString unwritableDocuments()
    {
        QFile file(scratch_.filePath("file"));
        // An ASSERT would return without a value, which a function returning a string does not
        // allow.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return scratch_.filePath("file/Documents");
    }

private:
    QTemporaryDir scratch_;
};

struct ShownFailureCase {
    const char* name;
    std::function<void()> breakIt;
    QString headline;
    // The error text begins with it: the game's own failures in the language of the headline,
    // with no "Exception: " before them; the platform's as the platform words them.
    QString error;
    // Empty when the failure concerns no folder; the line must then be invisible and not merely
    // blank.
    QString folder;
    QString quit;
};

// The language comes from the settings if they can be read. In the first row they are out of
// reach, so the request for English is lost and the texts are Japanese. A language without texts
// also gets Japanese here, whereas the window title of a good start falls back to the English one.
TEST_F(StartUpFailureTest, ShowsTheFailureInTheWindowAndEndsWithCodeOneOnQuitOrClose)
{
    const QString documents = unwritableDocuments();
    const QString japanese = QStringLiteral("ゲームを起動できませんでした");
    const ShownFailureCase cases[] = {
        {"documents folder that cannot be written",
         [&] {
             // Asks for English, but is out of reach.
             storeSettings({.language = "en"});
             // Comes after the settings are stored, because storing them needs a folder that can
             // be written.
             answerDocuments(documents);
         },
         japanese, "フォルダを作成できませんでした: " + documents + "/Velmoria",
         "フォルダ: " + documents + "/Velmoria", "終了"},
        {"damaged game configuration, English settings",
         [this] {
             storeSettings({.language = "en"});
             writeAsset("assets/configs/game_config.json", "{");
         },
         "The game could not start",
         "Failed to load game_config.json. This file is required to run the game: ", "", "Quit"},
        {"damaged game configuration, a language without texts",
         [this] {
             storeSettings({.language = "fr"});
             writeAsset("assets/configs/game_config.json", "{");
         },
         japanese,
         "game_config.json を読み込めませんでした。このファイルはゲームの実行に必要です: ", "",
         "終了"},
        {"window manager not initialised",
         [this] {
             storeSettings({.language = "en"});
             window.failMethod("ensureInitialized");
         },
         "The game could not start", "PlatformException(failed, ensureInitialized failed)", "",
         "Quit"},
        {"options refused", [this] { window.failMethod("waitUntilReadyToShow"); }, japanese,
         "PlatformException(failed, waitUntilReadyToShow failed)", "", "終了"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row first returns to a working state. The documents folder has to come first, since
        // storeSettings writes into it and the first row leaves it below a regular file.
        answerDocuments(platform.documentsDirectory());
        storeSettings({});
        writeGameConfig();
        window.clearFailures();
        window.clearCalls();
        // Switched off so that the value left by the previous row cannot stand in for what this
        // start-up does.
        window.setPreventClose(false);
        c.breakIt();

        // A new view and engine for each row, so the recorded exits and warnings start empty.
        FailureWindow failure;
        EXPECT_FALSE(failure.startUp());

        EXPECT_TRUE(window.methods().contains("show")) << window.methods().join(", ").toStdString();
        // These items are dereferenced below, so the test stops here when one is missing.
        ASSERT_NE(failure.root(), nullptr);
        ASSERT_NE(failure.item("startUpFailureFolder"), nullptr);
        ASSERT_NE(failure.item("startUpFailureQuit"), nullptr);
        EXPECT_EQ(failure.root()->objectName(), "startUpFailure");
        EXPECT_EQ(failure.text("startUpFailureHeadline"), c.headline);
        EXPECT_TRUE(failure.text("startUpFailureError").startsWith(c.error))
            << failure.text("startUpFailureError").toStdString();
        EXPECT_FALSE(failure.text("startUpFailureError").startsWith("Exception"));
        EXPECT_EQ(failure.text("startUpFailureFolder"), c.folder);
        EXPECT_EQ(failure.item("startUpFailureFolder")->isVisible(), !c.folder.isEmpty());
        EXPECT_EQ(failure.text("startUpFailureQuit"), c.quit);
        // An error in a QML binding does not make the start-up fail by itself; it would only show
        // up in this list.
        EXPECT_EQ(failure.warnings, QStringList());
        EXPECT_EQ(failure.exits, QList<int>()) << "ended before the player quit";

        // The signal is invoked by name, as QQuickItem has no such member in C++. On the same
        // thread the call is direct, so the exit is recorded by the next line.
        QMetaObject::invokeMethod(failure.item("startUpFailureQuit"), "clicked");
        EXPECT_EQ(failure.exits, QList<int>{1});

        // The close button ends the program the same way, not with the code of a normal close.
        ASSERT_TRUE(window.requestClose());
        // Unlike the click, the close request needs the event loop to run. The click has already
        // left one entry, so the second is the one to wait for.
        ASSERT_TRUE(test::processEventsUntil([&] { return failure.exits.size() == 2; }, 60000));
        EXPECT_EQ(failure.exits, (QList<int>{1, 1}));
    }
}

TEST_F(StartUpFailureTest, TheFailureIsInTheWindowAndSizedToItBeforeTheWindowShows)
{
    writeAsset("assets/configs/game_config.json", "{");
    FailureWindow failure;
    // Stays empty if the view has no root item at the moment of the show call, which tells a late
    // content apart from one of the wrong size.
    std::optional<QSizeF> rootAtShow;
    window.onCall("show", [&] {
        if (failure.root() != nullptr)
            rootAtShow = failure.root()->size();
    });

    EXPECT_FALSE(failure.startUp());

    ASSERT_TRUE(rootAtShow.has_value()) << "the window shows before its content";
    EXPECT_EQ(*rootAtShow, QSizeF(failure.view().size()));
    // Centred on the screen where the window manager can.
    const QVariantMap options = this->options();
    // The opposite of a normal start-up, which sends false and computes the position itself.
    EXPECT_EQ(options.value("center"), QVariant(true));
    // The first frame: the content centred in the window.
    failure.view().grabWindow();
    const QQuickItem* quit = failure.item("startUpFailureQuit");
    ASSERT_NE(quit, nullptr);
    const QPointF centre = quit->mapToScene(QPointF(quit->width() / 2, quit->height() / 2));
    EXPECT_NEAR(centre.x(), failure.view().width() / 2.0, 1.0);
    const QQuickItem* headline = failure.item("startUpFailureHeadline");
    ASSERT_NE(headline, nullptr);
    const double top = headline->mapToScene(QPointF(0, 0)).y();
    const double bottom = quit->mapToScene(QPointF(0, quit->height())).y();
    // A loose check of the vertical centring that does not depend on the height of the texts: the
    // block must reach from above the middle of the window to below it.
    EXPECT_LT(top, failure.view().height() / 2.0);
    EXPECT_GT(bottom, failure.view().height() / 2.0);
}

TEST_F(StartUpFailureTest, EndsAtOnceWhenTheWindowCannotShowTheFailure)
{
    writeAsset("assets/configs/game_config.json", "{");
    window.failMethod("show");

    FailureWindow failure;
    EXPECT_FALSE(failure.startUp());

    EXPECT_FALSE(window.isShown());
    EXPECT_EQ(failure.root(), nullptr);
    // The code is already recorded when startUp() returns; with nothing on the screen there is no
    // button to wait for.
    EXPECT_EQ(failure.exits, QList<int>{1});
}

TEST_F(StartUpFailureTest, LeavesTheWindowToTheGameWhenStartUpSucceeds)
{
    FailureWindow failure;
    EXPECT_TRUE(failure.startUp());
    // The start-up reports success before the window's ready step has ended, so the checks wait
    // for its last call, as startUpAndSettle does.
    ASSERT_TRUE(test::processEventsUntil(
        [this] { return !window.callsOf("setPreventClose").isEmpty(); }, 60000));
    test::drainEvents();

    EXPECT_EQ(failure.root(), nullptr);
    EXPECT_EQ(failure.exits, QList<int>());
}

} // namespace
} // namespace velmoria
