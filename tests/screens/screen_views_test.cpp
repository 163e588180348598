/*
 * Loads the title and splash views into an offscreen QML window over real state objects and checks
 * what their items show. Each test puts a state on the navigator, hands it to the view as a
 * context property and then drives two clocks: the fake scheduler and frames for the state's
 * timers, and the real event loop for image loading and bindings. Cases that need another
 * configuration point the asset root at a temporary overlay before the state is made, and point it
 * back before that folder is deleted.
 */
#include "helpers/await_task.h"
#include "helpers/fake_frame_scheduler.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "screens/screen_fixture.h"
#include "screens/title/home_screen.h"
#include "screens/title/manufacturer_screen.h"
#include "services/asset_preloader.h"
#include "widgets/app_linear_progress_indicator.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQmlContext>
#include <QRegularExpression>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

// Image.status
enum ImageStatus { ready = 1, error = 3 };

// The screens' views on the offscreen platform, over their state objects.
class ScreenViewTest : public ScreenTest {
protected:
    // The application's image provider, as the application root installs it, but over a cache of
    // its own: the tests start a new composition root per case, and the provider stays.
    ScreenViewTest()
    {
        // The function reads game at the time of each request and not once here, so after
        // restartEngine the images come through the new game's preloader.
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    // The property is set before the snippet is loaded, because the snippet's binding looks up
    // screenState while the view is created. The result is null when loading fails; the tests then
    // print the harness's warnings.
    QQuickItem* show(QObject* state, const char* view)
    {
        harness.engine().rootContext()->setContextProperty("screenState", state);
        return harness.loadSnippet(QByteArray("import Velmoria\n") + view +
                                   " { state: screenState }\n");
    }

    // Null means that there is no root or no item of that name, which the tests use to tell a view
    // that was not created from one that is only hidden.
    QQuickItem* item(const char* name) const
    {
        return harness.root() ? findItem(harness.root(), QString::fromLatin1(name)) : nullptr;
    }

    // Runs the event loop until the image has loaded or failed.
    bool imageSettled(const char* name)
    {
        // Any other status, such as loading, keeps the wait going. The item has to exist, as its
        // property is read without a check. False means that the wait ended with the image still
        // unsettled.
        const bool done = processEventsUntil([&] {
            const int status = item(name)->property("status").toInt();
            return status == ready || status == error;
        });
        harness.settle();
        return done;
    }

    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    // Declared before the harness and so destroyed after it: the cache is still there while the
    // engine with its image provider goes away.
    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(ScreenViewTest, TheTitleShowsItsLogoOrTheLogoBoxAndFourMenuButtons)
{
    // Only the logo's path changes, so the rest of the title screen must look the same in both
    // cases.
    const QByteArray missingLogo = AssetOverlay::shippedUiConfig([](Json& config) {
        config["ui_backgrounds"]["title_screen"]["logo"]["image"] = "assets/images/missing.png";
    });
    const struct {
        const char* name;
        std::optional<QByteArray> uiConfig;
        ImageStatus logo;
    } cases[] = {{"shipped", std::nullopt, ready}, {"missing logo", missingLogo, error}};
    for (const auto& configuration : cases) {
        SCOPED_TRACE(configuration.name);
        // Declared outside the condition so that the temporary folder lasts for the whole pass; it
        // is deleted with this object.
        std::optional<AssetOverlay> assets;
        if (configuration.uiConfig) {
            assets.emplace(QMap<QString, QByteArray>{{"ui_config.json", *configuration.uiConfig}});
            setAssetRoot(assets->root());
        }
        // The root is already switched here, so the start-up that follows reads the overlay's
        // files. restartEngine clears the services in the context, and the home screen is made
        // only after startUp has run.
        restartEngine();
        startUp();
        navigator.pushAndRemoveAll(std::make_unique<HomeScreenState>(context));
        frames.presentFrame();

        ASSERT_NE(show(navigator.topScreen(), "HomeScreen"), nullptr)
            << harness.warningText().toStdString();
        // Image files load on the real event loop, which virtual time does not move, so both
        // images are awaited before their status and the warnings are checked.
        ASSERT_TRUE(imageSettled("titleLogoImage"));
        ASSERT_TRUE(imageSettled("backgroundImage"));
        EXPECT_EQ(item("backgroundImage")->property("status").toInt(), ready);
        // Only the missing image is reported.
        EXPECT_EQ(harness.warnings().size(), configuration.logo == error ? 1 : 0)
            << harness.warningText().toStdString();

        QQuickItem* logo = item("titleLogo");
        ASSERT_NE(logo, nullptr);
        EXPECT_TRUE(logo->isVisible());
        EXPECT_EQ(item("titleLogoImage")->property("status").toInt(), configuration.logo);
        QQuickItem* box = item("titleLogoPlaceholder");
        EXPECT_EQ(box->isVisible(), configuration.logo == error);
        if (configuration.logo == error) {
            EXPECT_EQ(text(box->childItems().first()), "LOGO");
        } else {
            // Centred on its configured point of the canvas.
            EXPECT_GT(logo->width(), 0);
            // The position is the top left corner, so half the size is added to get the centre:
            // 960 is half of 1920, and 0.27 * 1080 is 291.6. These are units of the 1920 by 1080
            // canvas, not of the 1280 by 720 window.
            EXPECT_EQ(logo->position() + QPointF(logo->width(), logo->height()) / 2,
                      QPointF(960, 0.27 * 1080));
        }
        // The logo stands in for the title text either way.
        EXPECT_FALSE(item("titleText")->isVisible());
        EXPECT_EQ(text(item("versionText")), "Version 1.0.0");
        EXPECT_EQ(item("startUpHeadline"), nullptr);

        const QStringList labels = {"New Game", "Load", "Settings", "MOD Management"};
        for (int i = 0; i < labels.size(); ++i) {
            QQuickItem* button = item(qPrintable(QStringLiteral("menuButton%1").arg(i)));
            ASSERT_NE(button, nullptr) << i;
            EXPECT_TRUE(button->isVisible());
            EXPECT_DOUBLE_EQ(button->width(), 400);
            EXPECT_EQ(text(findItem(button, "buttonLabel")), labels[i]);
            EXPECT_TRUE(button->isEnabled()) << i;
        }

        // An empty item takes the view's place before the game is disposed, so that no binding of
        // the view works with services that are going away.
        harness.loadSnippet("import QtQuick\nItem {}\n");
        harness.settle();
        runTask(scheduler, game->dispose());
        setAssetRoot(test::sourceDir());
    }
}

TEST_F(ScreenViewTest, StartUpShowsItsProgressAndAFailureOffersAWorkingRetry)
{
    // The players are created while the MODs are read; a device slower to fail than the scan
    // lets the scan's progress reach a frame first.
    audioPlugin.setCreateDelay(std::chrono::milliseconds(500));
    audioPlugin.failNext("create", "no audio device", "bgm_player");
    // A QPointer, as the predicate below captures it by reference before any screen exists: it
    // starts as null, which reads as not loading, and becomes null again if the screen is
    // destroyed.
    QPointer<HomeScreenState> home;
    KeepingUpFrames keepingUp(frames, scheduler, [&] { return home && home->loading(); });
    // Set before the screen is made from this context. The wrapper is a local of the test while
    // the context belongs to the fixture, hence the reset at the end.
    context.frames = &keepingUp;
    navigator.push(std::make_unique<HomeScreenState>(context));
    home = top<HomeScreenState>();
    ASSERT_NE(show(home, "HomeScreen"), nullptr) << harness.warningText().toStdString();
    harness.settle();
    EXPECT_TRUE(item("startUpHeadline")->isVisible());
    EXPECT_EQ(text(item("startUpHeadline")), "ゲームを初期化しています...");
    EXPECT_TRUE(item("startUpSpinner")->isVisible());
    EXPECT_FALSE(item("startUpProgressBar")->isVisible());

    // The bar with its counts from the first MOD on: what the view shows at the first frame
    // after a report.
    QQuickItem* bar = item("startUpProgressBar");
    QStringList firstReport;
    QObject::connect(home, &HomeScreenState::changed, [&] {
        // Later reports are ignored once the list is filled. Its order is headline, spinner, bar,
        // width, percentage and label, which the checks below pick by index.
        if (home->progressKnown() && firstReport.isEmpty()) {
            firstReport << text(item("startUpHeadline"))
                        << (item("startUpSpinner")->isVisible() ? "spinner" : "no spinner")
                        << (bar->isVisible() ? "bar" : "no bar") << QString::number(bar->width())
                        << text(findItem(bar, "percentage")) << text(findItem(bar, "label"));
        }
    });
    frames.presentFrame();
    ASSERT_TRUE(runUntil([&] { return !home->loading(); }));
    // Stops the test when no progress was ever reported, as the indexing below would then read
    // past the end of the list.
    ASSERT_EQ(firstReport.size(), 6);
    EXPECT_EQ(firstReport.mid(0, 4), QStringList({"Checking MODs...", "no spinner", "bar", "600"}));
    // The percentage and the count of one report.
    const QRegularExpressionMatch count =
        QRegularExpression(QStringLiteral(" \\(([1-6])/6\\)$")).match(firstReport[5]);
    ASSERT_TRUE(count.hasMatch()) << firstReport[5].toStdString();
    // Which report reaches a frame first is left open, so the expected percentage is worked out
    // from the count shown: (1/6) needs 17%, (2/6) needs 33%.
    EXPECT_EQ(firstReport[4],
              QStringLiteral("%1%").arg(qRound(count.captured(1).toInt() * 100.0 / 6)));

    harness.settle();
    ASSERT_TRUE(item("startUpErrorText")->isVisible());
    EXPECT_EQ(text(item("startUpErrorText")),
              "Failed to initialize game: PlatformException(error, no audio device)");
    EXPECT_EQ(text(findItem(item("retryButton"), "buttonLabel")), "Retry");
    EXPECT_EQ(harness.warnings(), QStringList());

    // Only one creation was set to fail, so the second attempt gets through. The loading view must
    // be back right after the tap, before any virtual time passes.
    tap(*item("retryButton"));
    EXPECT_TRUE(home->loadingViewShown());
    ASSERT_TRUE(runUntil([&] { return !home->loading(); }));
    EXPECT_TRUE(home->leaving());
    harness.settle();
    // Leaving: an empty black screen, none of the views.
    EXPECT_EQ(item("startUpErrorText"), nullptr);
    EXPECT_EQ(item("startUpHeadline"), nullptr);
    EXPECT_EQ(item("titleBackground"), nullptr);
    context.frames = &frames;
}

TEST_F(ScreenViewTest, TheSplashShowsItsLogoOrWithoutAReadableConfigurationTheLogoText)
{
    const struct {
        const char* name;
        std::optional<QByteArray> uiConfig;
        bool logoText;
    } cases[] = {{"shipped", std::nullopt, false}, {"broken", QByteArray("{ broken"), true}};
    for (const auto& configuration : cases) {
        SCOPED_TRACE(configuration.name);
        std::optional<AssetOverlay> assets;
        if (configuration.uiConfig) {
            // Text that is not valid JSON, so no splash configuration can be read from it.
            assets.emplace(QMap<QString, QByteArray>{{"ui_config.json", *configuration.uiConfig}});
            setAssetRoot(assets->root());
        }
        // The configuration is read from the current asset root while the argument is evaluated,
        // so the root has to be switched before this call. The home screen left by the previous
        // case is removed here.
        navigator.pushAndRemoveAll(
            std::make_unique<ManufacturerScreenState>(context, splashConfigFromAssets()));
        auto* splash = top<ManufacturerScreenState>();
        scheduler.flush();
        ASSERT_NE(show(splash, "ManufacturerScreen"), nullptr)
            << harness.warningText().toStdString();
        scheduler.advance(2500ms);
        if (!configuration.logoText) {
            // Only the shipped case has a logo image to wait for; the broken one shows the text
            // instead.
            ASSERT_TRUE(imageSettled("makerLogoImage"));
        }
        harness.settle();

        EXPECT_EQ(harness.root()->property("color").value<QColor>(), QColor(Qt::white));
        EXPECT_DOUBLE_EQ(item("makerLogo")->opacity(), 1.0);
        EXPECT_EQ(item("makerLogoImage")->isVisible(), !configuration.logoText);
        QQuickItem* placeholder = item("makerLogoPlaceholder");
        EXPECT_EQ(placeholder->isVisible(), configuration.logoText);
        EXPECT_EQ(text(placeholder), "LOGO");
        EXPECT_EQ(placeholder->property("color").value<QColor>(), QColor(Qt::black));
        // The broken configuration must not cause QML warnings either.
        EXPECT_EQ(harness.warnings(), QStringList());

        // A tap anywhere hurries it on.
        tapAt(harness.window(), QPointF(100, 100));
        EXPECT_TRUE(splash->tapped());
        // One second of virtual time after the tap is enough for the home screen to be on top.
        scheduler.advance(1s);
        EXPECT_NE(top<HomeScreenState>(), nullptr);

        // The view is taken down while its splash state is no longer on top, and the root goes
        // back to the shipped assets before the overlay's folder is deleted at the end of the
        // pass.
        harness.loadSnippet("import QtQuick\nItem {}\n");
        setAssetRoot(test::sourceDir());
    }
}

} // namespace
} // namespace velmoria::test
