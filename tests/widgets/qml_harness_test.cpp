// The harness itself: the "no warning" checks of the view tests are only worth something when a
// warning does reach it.
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "widgets/custom_dialog.h"

#include <gtest/gtest.h>

#include <QThread>

#include <chrono>

namespace velmoria::test {
namespace {

using namespace std::chrono_literals;

TEST(QmlHarness, LoadsASnippetThatImportsTheModuleSizedToTheWindow)
{
    QmlHarness harness(QSize(640, 360));
    QQuickItem* root = harness.loadSnippet("import QtQuick\nimport Velmoria\nItem {}\n");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    EXPECT_EQ(root->size(), QSizeF(640, 360));
    harness.resize(QSize(800, 450));
    EXPECT_EQ(root->size(), QSizeF(800, 450));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();
}

TEST(QmlHarness, RecordsBindingErrorsConsoleWarningsAndCompileErrors)
{
    QmlHarness harness;
    ASSERT_NE(harness.loadSnippet("import QtQuick\n"
                                  "Item {\n"
                                  "    width: undefinedThing.width\n"
                                  "    Component.onCompleted: console.warn('careful')\n"
                                  "}\n"),
              nullptr);
    const QString warnings = harness.warningText();
    EXPECT_TRUE(warnings.contains(u"undefinedThing")) << warnings.toStdString();
    EXPECT_TRUE(warnings.contains(u"careful")) << warnings.toStdString();

    harness.clearMessages();
    EXPECT_EQ(harness.loadSnippet("import QtQuick\nItem { notAProperty: 1 }\n"), nullptr);
    EXPECT_TRUE(harness.warningText().contains(u"notAProperty"));
}

TEST(QmlHarness, RecordsDebugLinesApartFromWarnings)
{
    QmlHarness harness;
    ASSERT_NE(harness.loadSnippet("import QtQuick\nItem { Component.onCompleted: "
                                  "console.log('just so you know') }\n"),
              nullptr);
    EXPECT_EQ(harness.debugLines(), QStringList{"just so you know"});
    EXPECT_TRUE(harness.warnings().isEmpty());
}

// A view test reads the same frame on a busy machine as on an idle one: animations move by the time
// the test steps and never by the clock.
TEST(QmlHarness, AnimationsMoveOnlyByTheTimeTheTestSteps)
{
    QmlHarness harness(QSize(100, 100));
    QQuickItem* root =
        harness.loadSnippet("import QtQuick\n"
                            "Item {\n"
                            "    property real value: 0\n"
                            "    NumberAnimation on value { to: 1000; duration: 1000 }\n"
                            "}\n");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    const auto value = [&] { return root->property("value").toDouble(); };
    const auto letRealTimePass = [&] {
        QThread::msleep(100);
        harness.settle();
    };

    letRealTimePass();
    EXPECT_EQ(value(), 0.0);
    harness.stepAnimations(250ms);
    EXPECT_DOUBLE_EQ(value(), 250.0);
    letRealTimePass();
    EXPECT_DOUBLE_EQ(value(), 250.0);
    harness.stepAnimations(2s);
    EXPECT_DOUBLE_EQ(value(), 1000.0);
}

// The application's root is made with its required properties, as the entry point makes it.
TEST(QmlHarness, MakesAModuleFileWithItsRequiredProperties)
{
    QmlHarness harness(QSize(200, 100));
    const DialogActionData action{"OK", "", Qt::white, Qt::white, Qt::black};
    QQuickItem* button = harness.loadModuleFile(
        "widgets/DialogActionButton.qml", {{"action", QVariant::fromValue(action)}, {"s", 2.0}});
    ASSERT_NE(button, nullptr) << harness.warningText().toStdString();
    EXPECT_EQ(button->property("s").toDouble(), 2.0);
    EXPECT_EQ(button->property("action").value<DialogActionData>().label, "OK");
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warningText().toStdString();

    // Without them the file is refused, and says why.
    harness.clearMessages();
    EXPECT_EQ(harness.loadModuleFile("widgets/DialogActionButton.qml"), nullptr);
    EXPECT_TRUE(harness.warningText().contains(u"Required property"))
        << harness.warningText().toStdString();
}

} // namespace
} // namespace velmoria::test
