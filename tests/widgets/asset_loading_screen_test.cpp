/*
 * Checks the loading screen from its plain state class up to the QML view. Reports handed to
 * AssetLoadingProgress wait for a frame of the fake scheduler, so each test decides when a change
 * can be seen. The view tests load a snippet into a window of known size and measure the items
 * they find in it.
 */
#include "widgets/asset_loading_screen.h"

#include "helpers/fake_frame_scheduler.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(AssetLoadingScreen, BarWidthIsFourFifthsOfTheWindowWithinItsBounds)
{
    // The bar takes 0.8 of the window, held between 280 and 600: 500 gives 400, 300 would give 240
    // and is raised to 280, and 1000 would give 800 and is cut to 600. 350 and 750 land exactly on
    // the two bounds.
    const std::pair<double, double> cases[] = {{300, 280}, {350, 280},  {500, 400},
                                               {750, 600}, {1000, 600}, {0, 280}};
    for (const auto& [window, bar] : cases)
        EXPECT_DOUBLE_EQ(AssetLoadingScreenState::barWidthFor(window), bar) << window;
}

TEST(AssetLoadingScreen, ShowsTheGivenMessageElseLoadingInTheTablesLanguage)
{
    AssetLoadingScreenState screen;
    EXPECT_EQ(screen.shownMessage(), "Loading...");
    screen.setLocaleName("ja");
    EXPECT_EQ(screen.shownMessage(), "読み込み中...");
    screen.setLocaleName("en");
    EXPECT_EQ(screen.shownMessage(), "Loading...");
    screen.setMessage("Preparing images");
    EXPECT_EQ(screen.shownMessage(), "Preparing images");
}

TEST(AssetLoadingProgress, ChangesOnceAFrameToTheLatestReport)
{
    test::FakeFrameScheduler frames;
    AssetLoadingProgress loading(frames);
    QStringList shown;
    QObject::connect(&loading, &AssetLoadingProgress::changed, [&] {
        shown << QStringLiteral("%1 %2").arg(loading.progress().toString(), loading.message());
    });

    // No frame is presented inside the loop, so the 200 reports must collapse into one change that
    // carries the last of them, 200 / 200.0 = 1.
    for (int item = 1; item <= 200; ++item)
        loading.report(item / 200.0, QStringLiteral("image %1").arg(item));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(loading.progress().isValid());
    frames.presentFrame();
    EXPECT_EQ(shown, QStringList{"1 image 200"});

    // A frame without reports changes nothing; the next report waits for its own frame.
    frames.presentFrame();
    loading.report(0.5, "sounds");
    EXPECT_EQ(shown.size(), 1);
    frames.presentFrame();
    EXPECT_EQ(shown.last(), "0.5 sounds");

    // A reset drops the report still waiting: the next loading starts without progress.
    loading.report(0.75, "fonts");
    loading.reset();
    frames.presentFrame();
    // An invalid progress and an empty message both print as nothing, which leaves just the blank
    // of the format. The reset itself counts as the third change.
    EXPECT_EQ(shown.last(), " ");
    EXPECT_FALSE(loading.progress().isValid());
    EXPECT_EQ(shown.size(), 3);
}

TEST(AssetLoadingProgress, AFrameAfterTheProgressHasGoneAppliesNothing)
{
    test::FakeFrameScheduler frames;
    auto loading = std::make_unique<AssetLoadingProgress>(frames);
    loading->report(0.25, "images");
    // This resets the unique_ptr and so destroys the object, unlike the reset() of the object in
    // the test above. A report is still waiting at this point, so the coming frame must not reach
    // into the freed object.
    loading.reset();
    frames.presentFrame();
    EXPECT_EQ(frames.pending(), 0U);
}

// The locale is fixed to Japanese so that the spinner's text differs from the default one. An
// empty argument leaves the progress unset.
QByteArray loadingScreen(const char* progress)
{
    return QByteArray("import QtQuick\nimport Velmoria\nAssetLoadingScreen { localeName: 'ja'; ") +
           progress + " }\n";
}

TEST(AssetLoadingScreenView, FillsTheWindowInBlackWithTheBarSizedToTheWindow)
{
    // 300 and 1000 lie outside the range where the bar follows the window, so the view is measured
    // at both of its bounds.
    for (const auto& [window, bar] : {std::pair{300, 280.0}, std::pair{1000, 600.0}}) {
        test::QmlHarness harness(QSize(window, 600));
        QQuickItem* root = harness.loadSnippet(loadingScreen("progress: 0.25"));
        ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
        EXPECT_EQ(root->property("color").value<QColor>(), QColor(Qt::black));
        QQuickItem* progressBar = harness.find("progressBar");
        EXPECT_TRUE(progressBar->isVisible());
        EXPECT_DOUBLE_EQ(progressBar->width(), bar);
        EXPECT_EQ(progressBar->property("minHeight").toDouble(), 6.0);
        EXPECT_EQ(harness.find("percentage")->property("text").toString(), "25%");
        QQuickItem* spinner = harness.find("spinner");
        EXPECT_EQ(spinner->property("message").toString(), "読み込み中...");
        // The spinner and the bar 20 apart, centred together.
        const QRectF spinnerRect = spinner->mapRectToScene(QRectF(QPointF(), spinner->size()));
        const QRectF barRect = progressBar->mapRectToScene(QRectF(QPointF(), progressBar->size()));
        EXPECT_DOUBLE_EQ(barRect.top() - spinnerRect.bottom(), 20.0);
        // The window is 600 high, so the middle of the pair belongs at 300.
        EXPECT_NEAR((spinnerRect.top() + barRect.bottom()) / 2, 300.0, 0.5);
        EXPECT_NEAR(barRect.center().x(), window / 2.0, 0.5);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
    }
}

TEST(AssetLoadingScreenView, WithoutProgressShowsTheSpinnerAlone)
{
    test::QmlHarness harness;
    ASSERT_NE(harness.loadSnippet(loadingScreen("")), nullptr)
        << harness.warningText().toStdString();
    EXPECT_FALSE(harness.find("progressBar")->isVisible());
    EXPECT_TRUE(harness.find("spinner")->isVisible());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria
