/*
 * Runs the splash on virtual time: t goes from 0 to 1 in five seconds, the background colour and
 * the logo's opacity follow from t, and at the end the home screen takes over. A tap changes that
 * course: before the closing fade it squeezes the rest into one second, during the fade it leaves
 * at once, and while the splash is loading it is ignored. The timing tests stop one millisecond
 * before the expected end and then step over it, so an end that is early or late fails.
 */
#include "screens/title/manufacturer_screen.h"

#include "helpers/qt_printing.h"
#include "screens/screen_fixture.h"
#include "screens/title/home_screen.h"

#include <gtest/gtest.h>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

class ManufacturerScreenTest : public ScreenTest {
protected:
    ManufacturerScreenState* pushSplash()
    {
        // The configuration is read from the assets at this moment, so a test with its own asset
        // root must set it before the call.
        navigator.push(
            std::make_unique<ManufacturerScreenState>(context, splashConfigFromAssets()));
        // Runs the work that the push has queued, before the screen is handed out.
        scheduler.flush();
        return top<ManufacturerScreenState>();
    }

    // Runs virtual time forward while the splash is still there; false once it has gone.
    bool splashAfter(std::chrono::milliseconds time)
    {
        // The time is added to what has passed already: 500 ms and then 4499 ms end at 4999 ms.
        scheduler.advance(time);
        return top<ManufacturerScreenState>() != nullptr;
    }
};

TEST(ManufacturerSplash, ColourAndLogoOpacityFollowTheProgress)
{
    // The fade-in takes the first fifth and the fade-out the last. At 0.1 the opacity is 0.1 / 0.2
    // = 0.5 and the grey 127.5, cut to 127; at 0.85 it is 0.15 / 0.2 = 0.75 and the grey 191.25,
    // cut to 191.
    const struct {
        double t;
        int grey;
        double opacity;
    } cases[] = {
        {0.0, 0, 0.0},   {0.1, 127, 0.5},   {0.2, 255, 1.0}, {0.5, 255, 1.0},
        {0.8, 255, 1.0}, {0.85, 191, 0.75}, {0.9, 127, 0.5}, {1.0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(ManufacturerScreenState::calculateBackgroundColor(c.t),
                  QColor(c.grey, c.grey, c.grey));
        EXPECT_NEAR(ManufacturerScreenState::calculateLogoOpacity(c.t), c.opacity, 1e-9);
    }
}

TEST_F(ManufacturerScreenTest, WithoutATapTheTitleFollowsAfterFiveSeconds)
{
    ManufacturerScreenState* splash = pushSplash();
    ASSERT_FALSE(splash->loading());
    EXPECT_EQ(splash->logoImage(), "assets/images/maker_logo.png");
    EXPECT_DOUBLE_EQ(splash->logoScale(), 1.0);

    int ticks = 0;
    QObject::connect(splash, &ManufacturerScreenState::tChanged, [&] { ++ticks; });
    ASSERT_TRUE(splashAfter(500ms));
    // 500 ms of 5000 ms.
    EXPECT_DOUBLE_EQ(splash->t(), 0.1);
    EXPECT_EQ(splash->backgroundColor(), QColor(127, 127, 127));
    EXPECT_DOUBLE_EQ(splash->logoOpacity(), 0.5);
    // The view is told often enough for a smooth fade.
    EXPECT_GE(ticks, 30);

    // Now at 4999 ms, where t is just under 1 and the splash must still be there.
    ASSERT_TRUE(splashAfter(4499ms));
    EXPECT_LT(splash->t(), 1.0);
    EXPECT_FALSE(splashAfter(1ms));
    ASSERT_NE(top<HomeScreenState>(), nullptr);
    EXPECT_FALSE(splash->isShown());
    EXPECT_EQ(scheduler.elapsed(), 5000ms);
}

TEST_F(ManufacturerScreenTest, ATapHurriesTheSplashThroughItsRestWithinASecond)
{
    ManufacturerScreenState* splash = pushSplash();
    ASSERT_TRUE(splashAfter(2500ms));
    ASSERT_DOUBLE_EQ(splash->t(), 0.5);
    splash->tap();
    EXPECT_TRUE(splash->tapped());

    // Eased: slow at first, through the white hold, the logo's fade-out and the fade to black.
    ASSERT_TRUE(splashAfter(250ms));
    // The remaining half of t is spread over one second. A quarter of the way in, the easing has
    // covered 0.1291 of it, so t is about 0.565; without easing it would be 0.625. That is still
    // before 0.8, hence the white background.
    EXPECT_NEAR(splash->t(), 0.5 + 0.5 * 0.1291, 1e-3);
    EXPECT_EQ(splash->backgroundColor(), QColor(Qt::white));
    ASSERT_TRUE(splashAfter(500ms));
    EXPECT_GT(splash->t(), 0.8);
    EXPECT_LT(splash->logoOpacity(), 1.0);
    EXPECT_NE(splash->backgroundColor(), QColor(Qt::white));

    // A second tap does not count: though the closing fade has begun, the splash runs on.
    splash->tap();
    // 250 + 500 + 249 = 999 ms since the first tap.
    ASSERT_TRUE(splashAfter(249ms));
    EXPECT_FALSE(splashAfter(1ms));
    EXPECT_NE(top<HomeScreenState>(), nullptr);
    // 2500 ms before the tap and 1000 ms after it.
    EXPECT_EQ(scheduler.elapsed(), 3500ms);
}

TEST_F(ManufacturerScreenTest, ATapOnceTheClosingFadeHasBegunLeavesAtOnce)
{
    ManufacturerScreenState* splash = pushSplash();
    // 4250 of 5000 ms gives 0.85, past the 0.8 where the closing fade begins.
    ASSERT_TRUE(splashAfter(4250ms));
    EXPECT_DOUBLE_EQ(splash->t(), 0.85);
    EXPECT_EQ(splash->backgroundColor(), QColor(191, 191, 191));
    splash->tap();
    // No time is advanced between the tap and this check, so the change of screen must happen
    // within tap() itself.
    EXPECT_NE(top<HomeScreenState>(), nullptr);
    EXPECT_FALSE(splash->isShown());
    // Its animation ended with it.
    EXPECT_EQ(splash->t(), 0.85);
    // A timer still running would have time to end here and push another screen; the depth shows
    // that none did.
    scheduler.advance(1s);
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(ManufacturerScreenTest, ASplashNotYetLoadedTakesNoTap)
{
    // An empty configuration stands for one that has not arrived yet. The screen is never pushed,
    // as the tap alone is of interest.
    ManufacturerScreenState splash(context, std::nullopt);
    ASSERT_TRUE(splash.loading());
    splash.tap();
    EXPECT_FALSE(splash.tapped());
    EXPECT_EQ(splash.t(), 0.0);
}

TEST_F(ManufacturerScreenTest, AMissingOrBrokenConfigurationStillRunsTheSplashWithTheLogoText)
{
    const auto withSplash = [](const std::function<void(Json&)>& change) {
        return AssetOverlay::shippedUiConfig(change);
    };
    const struct {
        const char* name;
        // No value means that the file is removed altogether, unlike a file that is present but
        // broken.
        std::optional<QByteArray> uiConfig;
        QString logoImage;
        double scale;
    } cases[] = {
        {"broken file", QByteArray("{\"ui_backgrounds\": {"), "", 1.0},
        {"no file", std::nullopt, "", 1.0},
        {"no backgrounds", withSplash([](Json& config) { config.erase("ui_backgrounds"); }), "",
         1.0},
        {"backgrounds not an object",
         withSplash([](Json& config) { config["ui_backgrounds"] = 3; }), "", 1.0},
        {"no entry",
         withSplash([](Json& config) { config["ui_backgrounds"].erase("manufacturer_screen"); }),
         "", 1.0},
        {"an entry that cannot be read",
         withSplash([](Json& config) { config["ui_backgrounds"]["manufacturer_screen"] = "logo"; }),
         "", 1.0},
        {"an entry without a logo", withSplash([](Json& config) {
             config["ui_backgrounds"]["manufacturer_screen"] =
                 Json::parse(R"({"background": {"image": "assets/backgrounds/screens/menu.jpg"}})");
         }),
         "", 1.0},
        {"a logo that is no asset", withSplash([](Json& config) {
             // The path is not used as a logo, yet the scale beside it still counts: one unusable
             // field does not discard the entry.
             config["ui_backgrounds"]["manufacturer_screen"]["logo_image"] = "/tmp/logo.png";
             config["ui_backgrounds"]["manufacturer_screen"]["logo_scale"] = 0.5;
         }),
         "", 0.5},
    };
    for (const auto& configuration : cases) {
        SCOPED_TRACE(configuration.name);
        QMap<QString, QByteArray> files;
        if (configuration.uiConfig)
            files.insert("ui_config.json", *configuration.uiConfig);
        const AssetOverlay assets(files);
        // An overlay without changes still has to lose this file for the case of a missing
        // configuration.
        if (!configuration.uiConfig)
            QFile::remove(assets.root() + "/assets/configs/ui_config.json");
        setAssetRoot(assets.root());

        ManufacturerScreenState* splash = pushSplash();
        ASSERT_NE(splash, nullptr);
        EXPECT_FALSE(splash->loading());
        EXPECT_EQ(splash->logoImage(), configuration.logoImage);
        EXPECT_EQ(splash->placeholderText(), "LOGO");
        EXPECT_DOUBLE_EQ(splash->logoScale(), configuration.scale);
        // Whatever was wrong with the configuration, the splash keeps its full five seconds.
        EXPECT_TRUE(splashAfter(4999ms));
        EXPECT_FALSE(splashAfter(1ms));
    }
}

} // namespace
} // namespace velmoria::test
