// The tint shaders, drawn by a real renderer: ctest runs these under xvfb-run.
#include "widgets/background_view_data.h"

#include "helpers/await_task.h"
#include "models/json_reader.h"
#include "services/image_cache.h"
#include "widgets/file_image_provider.h"
#include "widgets/portrait_tint.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

namespace velmoria::test {
namespace {

// Looks at the environment alone, before any window exists. The platform has to be exactly xcb and
// a display has to be named, otherwise the test is skipped rather than failed.
bool underXvfb()
{
    return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Allows 2 of 255 per channel for rounding in 8-bit colours: a computed 146.5 may come out as 146
// or 147. Alpha is not compared.
bool near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) <= 2 &&
           std::abs(actual.green() - expected.green()) <= 2 &&
           std::abs(actual.blue() - expected.blue()) <= 2;
}

// Three panes of 100 units stand side by side and show the same picture: a background that is
// dimmed, a background that is dimmed and coloured, and a portrait. Each is probed once in the
// opaque upper half and once in the transparent lower half.
TEST(TintShaders, BackgroundAndPortraitTintsChangePixelsAsComputedAndKeepTransparency)
{
    if (!underXvfb())
        GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a DISPLAY: ctest runs it under xvfb-run";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The top half opaque (200, 100, 50), the bottom half fully transparent.
    const QString halfPath = folder.filePath(QStringLiteral("half.png"));
    QImage half(100, 100, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of the statement, which finishes the painting
    // before the image is saved.
    QPainter(&half).fillRect(0, 0, 100, 50, QColor(200, 100, 50));
    ASSERT_TRUE(half.save(halfPath));

    // Declared before the engine and so destroyed after it: the engine owns the image provider,
    // which is built with this cache.
    ImageCache cache;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QLatin1String(FileImageProvider::providerId),
                            new FileImageProvider(cache, [](const QString& path) {
                                return std::make_shared<const FileImage>(path);
                            }));
    QQuickWindow window;
    window.resize(300, 100);
    window.show();
    QQmlComponent component(&engine);
    // Green behind everything shows through wherever the tinted views stay transparent.
    component.setData("import QtQuick\n"
                      "import Velmoria\n"
                      "Item {\n"
                      "    property string portraitPath\n"
                      "    Rectangle { anchors.fill: parent; color: '#00FF00' }\n"
                      "    BackgroundView { objectName: 'dimmed'; width: 100; height: 100 }\n"
                      "    BackgroundView { objectName: 'tinted'; x: 100; width: 100;\n"
                      "                     height: 100 }\n"
                      "    PortraitTint {\n"
                      "        objectName: 'portrait'; x: 200; width: 100; height: 100\n"
                      "        Image { objectName: 'portraitImage'; anchors.fill: parent;\n"
                      "                source: ImageSource.url(portraitPath) }\n"
                      "    }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/velmoria_test/Tints.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(object.get());
    // Places the item in the window's scene. Ownership stays with the unique_ptr, which is
    // declared after the window and the engine and so is destroyed before them.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());

    const BackgroundManager manager{BackgroundConfigs()};
    // Both entries halve the brightness. The night entry has intensity 0, so its colour must have
    // no effect, which lets the dimming be measured apart from the colouring.
    OrderedMap<TimeOfDay, Json> filters;
    filters.insert(TimeOfDay::evening,
                   json::parseObject(QByteArray(R"({"color": "#FF8C00", "intensity": 0.3,
                                         "brightness": 0.5})")));
    filters.insert(TimeOfDay::night,
                   json::parseObject(QByteArray(R"({"color": "#FF8C00", "intensity": 0,
                                                           "brightness": 0.5})")));
    QQuickItem* dimmed = findItem(root, QStringLiteral("dimmed"));
    QQuickItem* tinted = findItem(root, QStringLiteral("tinted"));
    dimmed->setProperty("background", QVariant::fromValue(buildBackgroundWidgetSync(
                                          manager, halfPath, TimeOfDay::night, filters)));
    tinted->setProperty("background", QVariant::fromValue(buildBackgroundWidgetSync(
                                          manager, halfPath, TimeOfDay::evening, filters)));
    // Brightness 1.5 with #FF8080 at full intensity: k = 1.3, factors 1.3, 0.976, 0.976.
    QQuickItem* portrait = findItem(root, QStringLiteral("portrait"));
    portrait->setProperty("factors", applyColorFilterForPortrait(1.5, "#FF8080", 1.0));
    // The portrait's image source is bound to this property, so its loading starts here.
    root->setProperty("portraitPath", halfPath);

    // 1 is Image.Ready in QML. An image that failed to load has another status and keeps the wait
    // below from succeeding.
    const auto ready = [](QQuickItem* under, const char* name) {
        return findItem(under, QString::fromLatin1(name))->property("status").toInt() == 1;
    };
    // An image still loading would leave its pane empty in the frame, and the green would show in
    // the upper half too.
    ASSERT_TRUE(processEventsUntil([&] {
        return ready(dimmed, "backgroundImage") && ready(tinted, "backgroundImage") &&
               ready(portrait, "portraitImage");
    }));
    // The image of this first frame is dropped; the probes read the second, taken when the scene
    // has already been rendered once.
    window.grabWindow();
    const QImage frame = window.grabWindow();

    struct Probe {
        const char* what;
        QPoint at;
        QColor expected;
    };
    // If the tint also coloured transparent pixels, orange at 0.3 over the green would give a red
    // of 255 x 0.3, about 77, in the lower half of the tinted pane, where 0 is expected.
    const Probe probes[] = {
        // Brightness 0.5 alone halves every channel.
        {"dimmed", {50, 25}, QColor(100, 50, 25)},
        // Then orange at 0.3 source-atop: 255 x 0.3 + 100 x 0.7, 140 x 0.3 + 50 x 0.7, 25 x 0.7.
        {"tinted", {150, 25}, QColor(147, 77, 18)},
        // 200 x 1.3 held at 255, 100 x 0.976, 50 x 0.976.
        {"portrait", {250, 25}, QColor(255, 98, 49)},
        {"dimmed transparent", {50, 75}, QColor(0, 255, 0)},
        {"tinted transparent", {150, 75}, QColor(0, 255, 0)},
        {"portrait transparent", {250, 75}, QColor(0, 255, 0)},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        // The points are in image pixels, so they match the QML coordinates as long as the frame
        // has one pixel per unit.
        const QColor actual = frame.pixelColor(probe.at);
        EXPECT_TRUE(near(actual, probe.expected))
            << actual.name().toStdString() << " for " << probe.expected.name().toStdString();
    }
}

} // namespace
} // namespace velmoria::test
