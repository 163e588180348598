// The leak check at a program's end after a real renderer's layers. Qt 6.4's batch renderer keeps
// data of its own for every clipped item it draws and drops it when the item leaves its tree, but
// not when the renderer goes with the tree in place: a layer's renderer goes that way when its
// source is dropped while another source still draws the same item (two dialogs blurring the
// screens, one closing). The check must put that on Qt, as it does the system libraries' leaks,
// so that such a game still ends clean.
#include "helpers/await_task.h"
#include "helpers/child_process.h"
#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace velmoria::test {
namespace {

// Set in the process the test starts: there the sources draw and one goes.
constexpr const char* childVariable = "VELMORIA_LAYER_LEAK_CHILD";

bool underXvfb()
{
    return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Screens with two clipped items, drawn by two sources at once as two dialogs' blurs draw them;
// the first source goes while the second stays.
void drawTwiceAndDropOne()
{
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Item {\n"
                      "    width: 800; height: 600\n"
                      "    Item {\n"
                      "        id: screens\n"
                      "        anchors.fill: parent\n"
                      "        Item { clip: true; width: 400; height: 300\n"
                      "               Rectangle { width: 800; height: 600; color: 'teal' } }\n"
                      "        Item { clip: true; y: 300; width: 400; height: 300\n"
                      "               Rectangle { width: 800; height: 600; color: 'navy' } }\n"
                      "    }\n"
                      "    ShaderEffectSource { objectName: 'first'; sourceItem: screens\n"
                      "                         x: 400; width: 200; height: 150 }\n"
                      "    ShaderEffectSource { sourceItem: screens\n"
                      "                         x: 600; width: 200; height: 150 }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/velmoria_test/TwoSources.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(object.get());
    root->setParentItem(window.contentItem());
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; });
    const auto drawFrames = [&](int count) {
        const int until = frames + count;
        window.update();
        return processEventsUntil([&] {
            window.update();
            return frames >= until;
        });
    };
    ASSERT_TRUE(drawFrames(2));

    delete root->findChild<QQuickItem*>(QStringLiteral("first"));
    // The frames after it let the first source's renderer go.
    ASSERT_TRUE(drawFrames(2));
}

TEST(LayerRendererLeakCheck, ASourceDroppedWhileAnotherDrawsTheSameItemEndsWithoutALeakReport)
{
    if (qEnvironmentVariableIsSet(childVariable)) {
        drawTwiceAndDropOne();
        return;
    }
    if (!underXvfb())
        GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and a DISPLAY: ctest runs it under xvfb-run";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    // The suite runs on the X server with the leak check off; this one process checks.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    test::startThisTestInChild(child, environment);
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("LeakSanitizer"))) << output.toStdString();
}

} // namespace
} // namespace velmoria::test
