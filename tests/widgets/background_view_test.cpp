/*
 * Follows a background from its configuration to the pixels on screen. buildBackgroundWidgetSync
 * turns a path, a time of day and the filter table into a BackgroundViewData value, which the
 * tests set as the view's background property. The view then works through the images of that
 * value on later turns of the event loop and falls back to a placeholder when they run out. The
 * fixture's image provider notes the disk paths it is asked to open, so a test can tell what was
 * read as well as what was shown. The portrait tint factors are checked as plain numbers and once
 * through their QML item.
 */
#include "widgets/background_view_data.h"

#include "core/game_initializer.h"
#include "helpers/await_task.h"
#include "helpers/fake_scheduler.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/json_reader.h"
#include "platform/asset_root.h"
#include "services/asset_preloader.h"
#include "services/image_cache.h"
#include "widgets/file_image_provider.h"
#include "widgets/gradient_fill.h"
#include "widgets/portrait_tint.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QTemporaryDir>

#include <memory>

namespace velmoria::test {
namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

// Builds the configuration from JSON text through the readers of BackgroundConfigs. With the
// default argument there is no placeholder entry at all, not even a default one.
BackgroundConfigs tables(const char* uiBackgrounds, const char* placeholders = "{}")
{
    BackgroundConfigs configs;
    configs.uiBackgrounds = BackgroundConfigs::readUiBackgrounds(object(uiBackgrounds));
    configs.placeholderBackgrounds =
        BackgroundConfigs::readPlaceholderBackgrounds(object(placeholders));
    return configs;
}

// The keys must be names of TimeOfDay values. The entries stay JSON, which is the form
// buildBackgroundWidgetSync takes them in.
OrderedMap<TimeOfDay, Json> filters(const char* table)
{
    OrderedMap<TimeOfDay, Json> result;
    const Json json = object(table);
    for (auto it = json.begin(); it != json.end(); ++it)
        result.insert(enumFromName<TimeOfDay>(it.key()).value(), it.value());
    return result;
}

// QQmlProperty resolves the dotted name of a grouped property; QObject::property would look for a
// property literally called "layer.enabled" and give an invalid value.
bool layered(QQuickItem* item)
{
    return QQmlProperty::read(item, QStringLiteral("layer.enabled")).toBool();
}

// Image.status
enum ImageStatus { null = 0, ready = 1, loading = 2, error = 3 };

// --- The value a state class hands over --------------------------------------------------------

TEST(BackgroundViewData, CarriesTheTintOfTheTimeOfDayAndNothingForAnUntintedOne)
{
    const BackgroundManager manager(tables("{}"));
    const auto times = filters(R"({
        "evening": {"color": "#FF8C00", "intensity": 0.3, "brightness": 0.8},
        "morning": {"color": "#FF8C00", "intensity": 0.0, "brightness": 1.0}})");

    const BackgroundViewData evening =
        buildBackgroundWidgetSync(manager, "bg.png", TimeOfDay::evening, times);
    EXPECT_TRUE(evening.tinted());
    EXPECT_DOUBLE_EQ(evening.brightness(), 0.8);
    const QVector4D overlay = evening.overlay();
    EXPECT_FLOAT_EQ(overlay.x(), 1.0f);
    // The overlay holds the colour as fractions of 255 with the intensity as its fourth component:
    // #FF8C00 has 0x8C = 140 for green, hence 140 / 255.
    EXPECT_NEAR(overlay.y(), 140 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(overlay.z(), 0.0f);
    EXPECT_NEAR(overlay.w(), 0.3, 1e-4); // QColor keeps alpha in 16 bits

    // Three ways to have no tint: morning has an entry, but with intensity 0 and brightness 1;
    // night has no entry in this table; and the last case gives no time at all. They must all
    // yield the same neutral values.
    for (const std::optional<TimeOfDay> time :
         {std::optional(TimeOfDay::morning), std::optional(TimeOfDay::night),
          std::optional<TimeOfDay>()}) {
        const BackgroundViewData plain = buildBackgroundWidgetSync(manager, "bg.png", time, times);
        EXPECT_FALSE(plain.tinted());
        EXPECT_DOUBLE_EQ(plain.brightness(), 1.0);
        EXPECT_EQ(plain.overlay(), QVector4D());
    }
}

TEST(BackgroundViewData, EqualValuesCompareEqualSoAnUnchangedRebuildKeepsTheView)
{
    const BackgroundManager manager(tables("{}"));
    const auto times = filters(R"({"night": {"color": "#000033", "intensity": 0.5,
                                             "brightness": 0.6}})");
    const auto build = [&](const char* path, std::optional<TimeOfDay> time) {
        return buildBackgroundWidgetSync(manager, path, time, times);
    };
    EXPECT_EQ(build("a.png", TimeOfDay::night), build("a.png", TimeOfDay::night));
    EXPECT_NE(build("a.png", TimeOfDay::night), build("a.png", std::nullopt));
    EXPECT_NE(build("a.png", TimeOfDay::night), build("b.png", TimeOfDay::night));
    // With no placeholder configured, a placeholder path adds nothing to the value, so the result
    // equals a default-constructed one.
    EXPECT_EQ(BackgroundViewData(), build("placeholder_default", std::nullopt));
}

TEST(PortraitTint, FactorsFollowTheFilterOrTheSceneColourAndAreOneWhenUntouched)
{
    TimeFilterConfig orange;
    orange.color = QColor(255, 140, 0);
    orange.intensity = 0.3;
    orange.brightness = 0.8;
    const QVector3D timeFactors = applyTimeFilterForPortrait(orange);
    // The expected numbers equal 0.88 * (0.85 + 0.15 * c) for a channel c between 0 and 1. That is
    // half the intensity (0.15) as the blend, and a brightness that goes 0.6 of the way from 1 to
    // 0.8, which is 0.88. Green with c = 140 / 255 = 0.549 gives 0.82047.
    EXPECT_NEAR(timeFactors.x(), 0.88, 1e-5);
    EXPECT_NEAR(timeFactors.y(), 0.82047, 1e-5);
    EXPECT_NEAR(timeFactors.z(), 0.748, 1e-5);

    const QVector3D colourFactors = applyColorFilterForPortrait(std::nullopt, "#FF8080", 1.0);
    EXPECT_NEAR(colourFactors.x(), 1.0, 1e-5);
    // Half of the full intensity blends in 0x80 / 255 = 0.50196: 0.5 + 0.5 * 0.50196 = 0.75098.
    // Without a brightness, the red channel stays at 1.
    EXPECT_NEAR(colourFactors.y(), 0.75098, 1e-5);
    EXPECT_NEAR(colourFactors.z(), 0.75098, 1e-5);

    EXPECT_EQ(applyTimeFilterForPortrait(TimeFilterConfig{}), QVector3D(1, 1, 1));
    EXPECT_EQ(applyColorFilterForPortrait(1.0, "#FF0000", 0.0), QVector3D(1, 1, 1));
}

TEST(ImageSource, TheProviderInstalledOverTheCompositionRootServesItsCache)
{
    const QString previousRoot = assetRoot();
    setAssetRoot(test::gameDir());
    test::FakeScheduler scheduler;
    GameInitializer root(scheduler, {});
    QmlHarness harness(QSize(100, 100));
    // The harness brings no file provider of its own; without this check, the one found at the end
    // would not prove that installInto added it.
    ASSERT_EQ(harness.engine().imageProvider(QLatin1String(FileImageProvider::providerId)),
              nullptr);
    // As the application installs it: before start-up there are no file images.
    FileImageProvider::installInto(harness.engine(), root.imageCache(),
                                   [](const QString&) -> FileImagePtr { return nullptr; });
    QQuickItem* view = harness.loadSnippet("import Velmoria\nBackgroundView {}");
    ASSERT_NE(view, nullptr) << harness.warningText().toStdString();
    // Before start-up a disk image fails like a missing one.
    const QString asset = QStringLiteral("assets/backgrounds/cafe.jpg");
    BackgroundView images;
    // Both entries name the same existing picture. The absolute path goes through the opener,
    // which returns null here, while the relative one is an asset served by the cache. The view
    // should therefore settle on index 1.
    images.images = {test::gameDir() + QStringLiteral("/assets/backgrounds/cafe.jpg"), asset};
    view->setProperty("background", QVariant::fromValue(BackgroundViewData(images)));
    QQuickItem* image = findItem(view, QStringLiteral("backgroundImage"));
    const bool shown = processEventsUntil([&] { return image->property("status").toInt() == 1; });
    const int shownIndex = view->property("imageIndex").toInt();
    view->setProperty("background", QVariant::fromValue(BackgroundViewData()));
    harness.settle();
    // The asset root outlives this test, so it is put back before the assertions below: a failed
    // ASSERT leaves the function at once and would skip the restoring.
    setAssetRoot(previousRoot);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownIndex, 1);
    EXPECT_NE(harness.engine().imageProvider(QLatin1String(FileImageProvider::providerId)),
              nullptr);
}

// --- The view ------------------------------------------------------------------------------------

// A BackgroundView on the offscreen platform whose images come from a temporary folder through
// a provider that records every disk path it is asked to open.
class BackgroundViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // 40 x 20: the left half red, the right half blue.
        QImage halves(40, 20, QImage::Format_ARGB32);
        halves.fill(Qt::red);
        // The painter is a temporary, so painting has ended by the end of this statement and the
        // image is free to be saved on the next one.
        QPainter(&halves).fillRect(20, 0, 20, 20, Qt::blue);
        ASSERT_TRUE(halves.save(path("halves.png")));
        harness = std::make_unique<QmlHarness>(QSize(100, 100));
        // The engine takes ownership of the provider. Its opener writes to a member of the
        // fixture, and the cache passed in is the one the tests look into afterwards.
        harness->engine().addImageProvider(
            QLatin1String(FileImageProvider::providerId),
            new FileImageProvider(cache, [this](const QString& path) {
                opened.append(path);
                return std::make_shared<const FileImage>(path);
            }));
    }

    // The software renderer frees a texture whose image went away only with the next frame: one
    // more frame before the window goes, or the texture leaks.
    QString path(const QString& name) const { return folder.filePath(name); }

    // The QML is loaded on the first call; later calls set the property on the same view. That
    // lets a test watch one view move from one background to another. A snippet that fails to load
    // gives null, which the tests assert on before they go on.
    QQuickItem* show(const BackgroundViewData& data)
    {
        QQuickItem* view = harness->root();
        if (view == nullptr)
            view = harness->loadSnippet("import Velmoria\nBackgroundView {}");
        if (view == nullptr)
            return nullptr;
        view->setProperty("background", QVariant::fromValue(data));
        return view;
    }

    // Runs the event loop until the view shows an image or its placeholder.
    bool settled(QQuickItem* view)
    {
        const bool done = processEventsUntil([&] {
            return view->property("placeholderShown").toBool() ||
                   part(view, "backgroundImage")->property("status").toInt() == ready;
        });
        harness->settle();
        return done;
    }

    static QQuickItem* part(QQuickItem* view, const char* name)
    {
        return findItem(view, QString::fromLatin1(name));
    }

    // Wraps a list of paths directly, without a BackgroundManager, so a test can give several
    // candidates and control their order.
    static BackgroundViewData images(const QStringList& paths,
                                     const PlaceholderView& placeholder = {})
    {
        BackgroundView view;
        view.images = paths;
        view.placeholder = placeholder;
        return BackgroundViewData(view);
    }

    QTemporaryDir folder;
    ImageCache cache;
    QStringList opened;
    // Declared last so that it is destroyed first. The engine inside it owns the provider, which
    // uses the cache and the list of opened paths, so those members have to outlive it.
    std::unique_ptr<QmlHarness> harness;
};

TEST_F(BackgroundViewTest, EachImageThatFailsGivesWayToTheNextInOrder)
{
    const QString good = path("halves.png");
    const QString missing = path("missing.png");
    const QString broken = path("broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    // The first path does not exist, the second exists but cannot be decoded, and the third is
    // good. Both kinds of failure must move the view on, so it stops at index 2 and the fourth
    // path is not asked for.
    QQuickItem* view = show(images({missing, broken, good, path("never.png")}));
    ASSERT_NE(view, nullptr) << harness->warningText().toStdString();
    ASSERT_TRUE(settled(view));
    EXPECT_FALSE(view->property("placeholderShown").toBool());
    EXPECT_EQ(view->property("imageIndex").toInt(), 2);
    EXPECT_EQ(opened, QStringList({missing, broken, good}));
    EXPECT_TRUE(cache.contains(good));

    opened.clear();
    // With no good image in the list the view runs off its end, and the placeholder takes the
    // place of the image item.
    show(images({missing, broken}));
    ASSERT_TRUE(settled(view));
    EXPECT_TRUE(view->property("placeholderShown").toBool());
    EXPECT_TRUE(part(view, "placeholderColor")->isVisible());
    EXPECT_FALSE(part(view, "backgroundImage")->isVisible());
    EXPECT_EQ(opened, QStringList({missing, broken}));
}

TEST_F(BackgroundViewTest, ANewBackgroundStartsAgainAtItsFirstImage)
{
    QQuickItem* view = show(images({path("missing.png")}));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    ASSERT_TRUE(view->property("placeholderShown").toBool());

    // A rebuild with an equal value keeps the view where its fallback led.
    opened.clear();
    show(images({path("missing.png")}));
    // Gives a load that was started by mistake the chance to reach the provider; without it the
    // empty list below would prove nothing.
    drainEvents();
    EXPECT_TRUE(view->property("placeholderShown").toBool());
    EXPECT_TRUE(opened.isEmpty());

    show(images({path("halves.png")}));
    ASSERT_TRUE(settled(view));
    EXPECT_FALSE(view->property("placeholderShown").toBool());
    EXPECT_EQ(part(view, "backgroundImage")->property("status").toInt(), ready);
}

TEST_F(BackgroundViewTest, TheImageCoversTheAreaCentredAndCutToIt)
{
    QQuickItem* view = show(images({path("halves.png")}));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    // Scaled by 5 to 200 x 100; the middle 100 columns show, half red and half blue.
    QQuickItem* image = part(view, "backgroundImage");
    EXPECT_DOUBLE_EQ(image->property("paintedWidth").toDouble(), 200);
    EXPECT_DOUBLE_EQ(image->property("paintedHeight").toDouble(), 100);
    EXPECT_TRUE(view->clip());
    const QImage frame = harness->window().grabWindow();
    // The window shows columns 50 to 149 of the scaled image, so the edge between the halves falls
    // at column 50. The samples at 45 and 55 keep clear of it, as smooth scaling may mix the
    // colours there.
    EXPECT_EQ(frame.pixelColor(2, 50), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(45, 50), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(55, 50), QColor(Qt::blue));
    EXPECT_EQ(frame.pixelColor(97, 50), QColor(Qt::blue));
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(BackgroundViewTest, PathsOfAnyTextReachTheProviderAsTheyStand)
{
    // In a URL, '#' would begin a fragment, '?' a query and '%' an escape. The path has to be
    // encoded on its way into the image source and decoded again, or the provider would see a
    // shortened or altered name.
    const QString odd = path(QStringLiteral("夜の 100% #1?.png"));
    ASSERT_TRUE(QFile::copy(path("halves.png"), odd));
    QQuickItem* view = show(images({odd}));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(opened, QStringList({odd}));
    EXPECT_EQ(part(view, "backgroundImage")->property("status").toInt(), ready);
}

TEST_F(BackgroundViewTest, AssetsComeFromTheImageCacheAndNotAsDiskFiles)
{
    const QString previousRoot = assetRoot();
    // The asset path is relative and needs the root to be found. The root must stay in place until
    // the view has settled, because the image is read during the event loop and not when the value
    // is set.
    setAssetRoot(test::gameDir());
    const QString asset = QStringLiteral("assets/backgrounds/cafe.jpg");
    QQuickItem* view = show(images({asset}));
    ASSERT_NE(view, nullptr);
    const bool done = settled(view);
    setAssetRoot(previousRoot);
    ASSERT_TRUE(done);
    EXPECT_EQ(part(view, "backgroundImage")->property("status").toInt(), ready);
    EXPECT_TRUE(cache.contains(asset));
    // The opener serves disk files; an empty list shows that the asset took the other way, through
    // the cache.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BackgroundViewTest, BuildingReadsNothingAndTheImageLoadsOnLaterTurns)
{
    const BackgroundManager manager(tables("{}"));
    const BackgroundViewData data = buildBackgroundWidgetSync(manager, path("halves.png"));
    EXPECT_TRUE(opened.isEmpty());
    QQuickItem* view = show(data);
    ASSERT_NE(view, nullptr);
    // Setting the value asks for the image, but the answer comes from the event loop.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(cache.contains(path("halves.png")));
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(opened, QStringList({path("halves.png")}));
}

TEST_F(BackgroundViewTest, APlaceholderPathIsNeverOpened)
{
    // A screen without configuration gives a placeholder path; the view goes straight to the
    // placeholder. Named to the provider directly, the path is refused without a look.
    const BackgroundManager manager(tables("{}", R"({"default": {"type": "color",
                                                                 "color": "#123456"}})"));
    QQuickItem* view = show(buildBackgroundWidgetSync(manager, manager.getUiBackground("none")));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    EXPECT_TRUE(view->property("placeholderShown").toBool());
    EXPECT_EQ(part(view, "placeholderColor")->property("color").value<QColor>(),
              QColor(0x12, 0x34, 0x56));

    // An empty path gives way too, rather than leaving the view empty.
    show(images({QStringLiteral("placeholder_winter"), QString(), path("halves.png")}));
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(view->property("imageIndex").toInt(), 2);
    EXPECT_EQ(opened, QStringList({path("halves.png")}));
    EXPECT_FALSE(cache.contains(QStringLiteral("placeholder_winter")));
}

TEST_F(BackgroundViewTest, TheConfiguredPlaceholderShowsAGradientAColourOrGrey)
{
    // One placeholder table with the item expected to show it and the colours expected in two
    // opposite corners.
    struct Case {
        const char* placeholders;
        bool gradient;
        QColor topLeft;
        QColor bottomRight;
    };
    const Case cases[] = {
        {R"({"default": {"type": "gradient", "colors": ["#FF0000", "#0000FF"],
                         "direction": "diagonal"}})",
         true, QColor(Qt::red), QColor(Qt::blue)},
        {R"({"default": {"type": "color", "color": "#00FF00"}})", false, QColor(Qt::green),
         QColor(Qt::green)},
        {R"({"default": {"type": "gradient"}})", false, QColor(0x9E9E9E), QColor(0x9E9E9E)},
        {"{}", false, QColor(0x9E9E9E), QColor(0x9E9E9E)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placeholders);
        const BackgroundManager manager(tables("{}", c.placeholders));
        QQuickItem* view = show(buildBackgroundWidgetSync(manager, "placeholder_default"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(settled(view));
        EXPECT_EQ(part(view, "placeholderGradient")->isVisible(), c.gradient);
        EXPECT_EQ(part(view, "placeholderColor")->isVisible(), !c.gradient);
        const QImage frame = harness->window().grabWindow();
        // The window is 100 x 100, so (99, 99) is its last pixel. A diagonal gradient comes close
        // to its end colours in the corners without quite reaching them, hence the tolerance of 8
        // per channel.
        for (const auto& [at, expected] :
             {std::pair(QPoint(0, 0), c.topLeft), std::pair(QPoint(99, 99), c.bottomRight)}) {
            const QColor actual = frame.pixelColor(at);
            EXPECT_TRUE(std::abs(actual.red() - expected.red()) <= 8 &&
                        std::abs(actual.green() - expected.green()) <= 8 &&
                        std::abs(actual.blue() - expected.blue()) <= 8)
                << actual.name().toStdString() << " for " << expected.name().toStdString();
        }
    }
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warningText().toStdString();
}

TEST_F(BackgroundViewTest, TheGradientRunsAlongItsDirectionThroughEvenlySpacedColours)
{
    // The direction is written in capitals here and in small letters in the test above; both
    // spellings must work.
    const BackgroundManager manager(
        tables("{}", R"({"default": {"type": "gradient", "direction": "HORIZONTAL",
                                     "colors": ["#000000", "#FFFFFF", "#000000"]}})"));
    QQuickItem* view = show(buildBackgroundWidgetSync(manager, "placeholder_default"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    const QImage frame = harness->window().grabWindow();
    // White in the middle column from top to bottom, black at both sides.
    for (const int y : {0, 50, 99}) {
        SCOPED_TRACE(y);
        EXPECT_GE(qGray(frame.pixel(50, y)), 245);
        EXPECT_LE(qGray(frame.pixel(0, y)), 10);
        EXPECT_LE(qGray(frame.pixel(99, y)), 10);
        // Three colours have their stops at 0, 0.5 and 1. Column 25 lies about halfway between the
        // first two, so its grey is near 255 / 2.
        EXPECT_NEAR(qGray(frame.pixel(25, y)), 127, 12);
    }
}

TEST_F(BackgroundViewTest, TheTintLayerIsOnOnlyWhileATintApplies)
{
    const BackgroundManager manager(tables("{}"));
    const auto times = filters(R"({"night": {"color": "#000033", "intensity": 0.5,
                                             "brightness": 0.6}})");
    QQuickItem* view =
        show(buildBackgroundWidgetSync(manager, path("halves.png"), TimeOfDay::night, times));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    QQuickItem* content = part(view, "backgroundContent");
    EXPECT_TRUE(layered(content));
    // The layer's effect stands beside the layered item.
    QQuickItem* tint = part(view, "backgroundTint");
    ASSERT_NE(tint, nullptr);
    EXPECT_DOUBLE_EQ(tint->property("brightness").toDouble(), 0.6);
    const QVector4D overlay = tint->property("overlay").value<QVector4D>();
    // The blue of #000033 is 0x33 = 51, and 51 / 255 = 0.2. The fourth component is the intensity.
    EXPECT_NEAR(overlay.z(), 0.2, 1e-4);
    EXPECT_NEAR(overlay.w(), 0.5, 1e-4);

    // The tint covers a fallback too.
    show(buildBackgroundWidgetSync(manager, path("missing.png"), TimeOfDay::night, times));
    ASSERT_TRUE(settled(view));
    EXPECT_TRUE(view->property("placeholderShown").toBool());
    EXPECT_TRUE(layered(content));

    // The table has no entry for morning, so this value is untinted and the layer must go off
    // again on the view that had it.
    show(buildBackgroundWidgetSync(manager, path("halves.png"), TimeOfDay::morning, times));
    ASSERT_TRUE(settled(view));
    EXPECT_FALSE(layered(content));
}

TEST_F(BackgroundViewTest, APortraitTintLayersOnlyForFactorsOtherThanOne)
{
    QQuickItem* tint = harness->loadSnippet("import QtQuick\nimport Velmoria\n"
                                            "PortraitTint { Rectangle { anchors.fill: parent;"
                                            " color: 'white' } }");
    ASSERT_NE(tint, nullptr) << harness->warningText().toStdString();
    EXPECT_FALSE(layered(tint));
    // An intensity of 0 keeps the red out, so the three factors stay equal. The brightness goes
    // 0.6 of the way from 1 to 1.2, which gives 1.12.
    tint->setProperty("factors", applyColorFilterForPortrait(1.2, "#FF0000", 0.0));
    harness->settle();
    EXPECT_TRUE(layered(tint));
    // The search starts at the window's content item because the effect is not a child of the item
    // it is applied to.
    QQuickItem* effect = findItem(harness->window().contentItem(), QStringLiteral("portraitTint"));
    ASSERT_NE(effect, nullptr);
    const QVector3D factors = effect->property("factors").value<QVector3D>();
    EXPECT_NEAR(factors.x(), 1.12, 1e-5);
    EXPECT_NEAR(factors.y(), 1.12, 1e-5);
    EXPECT_NEAR(factors.z(), 1.12, 1e-5);
}

} // namespace
} // namespace velmoria::test
