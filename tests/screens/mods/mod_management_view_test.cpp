/*
 * Drives the real QML of the MOD management screen against a live screen state and checks what the
 * items show. The state comes from the base fixture, is handed to the QML engine as a context
 * property, and is then changed either through its own methods or by tapping items. Expectations
 * on the view are read back by object name, so the names in the QML are part of the contract.
 * After a change the game side has to settle before the harness does, since the items follow the
 * state. The last test loads a single button with a harness of its own and needs no game.
 */
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "screens/mods/mod_management_fixture.h"
#include "services/asset_preloader.h"
#include "widgets/file_image_provider.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>

namespace velmoria::test {
namespace {

// The MOD management screen's view on the offscreen platform.
class ModManagementViewTest : public ModManagementScreenTest {
protected:
    // The callback goes through this and reads game at each request, so it follows whichever game
    // the fixture holds when an image is wanted. Both members handed over here are already built
    // when the constructor body runs.
    ModManagementViewTest()
    {
        FileImageProvider::installInto(harness.engine(), images, [this](const QString& path) {
            return game->assetPreloader().getFileImage(path);
        });
    }

    // The harness is a member of this class and outlives TearDown(), so the loaded screen has to
    // be swapped for a bare Item first. Otherwise its bindings would still refer to the screen
    // state while the base fixture takes the game down.
    void TearDown() override
    {
        harness.loadSnippet("import QtQuick\nItem {}\n");
        ModManagementScreenTest::TearDown();
    }

    // The context property has to be set before the snippet loads, because the snippet looks up
    // screenState by name while it is being created. The engine is given a bare pointer and the
    // state stays with its owner. A null result means the load failed, and callers print
    // warningText() to say why.
    QQuickItem* show(ModManagementScreenState& screen)
    {
        harness.engine().rootContext()->setContextProperty("screenState", &screen);
        QQuickItem* root =
            harness.loadSnippet("import Velmoria\nModManagementScreen { state: screenState }\n");
        harness.settle();
        return root;
    }

    QQuickItem* item(const QString& name) const
    {
        return harness.root() ? findItem(harness.root(), name) : nullptr;
    }

    // isVisible() is the effective visibility, so an item inside a hidden parent counts as not
    // shown. An item that is not found counts as not shown too, which lets a test expect false for
    // parts the view has not created.
    bool shown(const QString& name) const
    {
        const QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    // Declared before the harness because members are destroyed in reverse order: the image
    // provider installed in the harness's engine was given this cache, so the cache must go last.
    ImageCache images;
    QmlHarness harness{QSize(1280, 720)};
};

TEST_F(ModManagementViewTest, WhileInstallingTheButtonsAndTheArrowAreDisabledAndProgressShows)
{
    ModManagementScreenState* screen = open();
    ASSERT_NE(show(*screen), nullptr) << harness.warningText().toStdString();
    EXPECT_EQ(text(item("modManagementTitle")), "MOD Management");
    EXPECT_EQ(text(findItem(item("modTab0"), "tabLabel")), "Add/Install DLC");
    EXPECT_EQ(text(findItem(item("modTab1"), "tabLabel")), "MOD Validator");
    EXPECT_TRUE(shown("modInstallTab"));
    EXPECT_FALSE(shown("modValidatorTab"));
    EXPECT_FALSE(shown("selectedFileBox"));
    EXPECT_FALSE(shown("installProgressBox"));

    // A package name that looks like markup stays as it is.
    fileSelector.choose(writePackage("<b>ame.qmx", makePackage("ame", characterModFiles("ame"))));
    runTask(scheduler, screen->selectModFile());
    harness.settle();
    ASSERT_TRUE(shown("selectedFileBox"));
    EXPECT_EQ(text(item("selectedFileName")), "<b>ame.qmx");
    // A QML Text guesses the format by default and would take "<b>" as a tag, so the format is
    // checked as well as the string.
    EXPECT_EQ(item("selectedFileName")->property("textFormat").toInt(), Qt::PlainText);

    // Holding the path lookup stops the installation halfway, which is the only moment the
    // disabled buttons and the progress can be seen. The task is therefore watched rather than run
    // to its end, and done is checked after the release.
    holdingPaths = true;
    const auto installing = watchTask(screen->installMod());
    settle();
    harness.settle();
    EXPECT_FALSE(item("selectFileButton")->isEnabled());
    EXPECT_FALSE(item("installButton")->isEnabled());
    EXPECT_FALSE(item("backButton")->isEnabled());
    EXPECT_TRUE(shown("installProgressBox"));
    EXPECT_EQ(text(item("installStatus")), "Installing DLC...");
    EXPECT_EQ(item("installProgressBar")->property("value").toDouble(), 0.4);

    releasePaths();
    settle();
    ASSERT_TRUE(installing->done);
    harness.settle();
    EXPECT_TRUE(item("selectFileButton")->isEnabled());
    EXPECT_TRUE(item("installButton")->isEnabled());
    EXPECT_TRUE(item("backButton")->isEnabled());
    EXPECT_FALSE(shown("installProgressBox"));
    // The package holds no "<b>ame" folder: the installer's answer is the red box, as text.
    ASSERT_TRUE(shown("errorBox"));
    EXPECT_EQ(text(findItem(item("errorBox"), "resultMessage")), screen->errorMessageText());
    EXPECT_EQ(findItem(item("errorBox"), "resultMessage")->property("textFormat").toInt(),
              Qt::PlainText);
    EXPECT_FALSE(shown("successBox"));
    // QML reports a broken binding as a warning and carries on, so an empty list at the end covers
    // the whole run of the test.
    EXPECT_EQ(harness.warnings(), QStringList());
}

TEST_F(ModManagementViewTest, TheReportShowsAsPlainSelectableTextAndSwitchingTabsKeepsIt)
{
    ModManagementScreenState* screen = open();
    // Installed before the view exists, so the green box has to come from the state as it is at
    // load and not from a change signal.
    install(*screen, modPackage("niji", Json{{"mod_name", "<i>Niji</i>"}}));
    ASSERT_NE(show(*screen), nullptr) << harness.warningText().toStdString();
    ASSERT_TRUE(shown("successBox"));
    EXPECT_EQ(text(findItem(item("successBox"), "resultMessage")), screen->successMessageText());
    // Install with no package: the red box beside the green one, 16 between them.
    runTask(scheduler, screen->installMod());
    harness.settle();
    ASSERT_TRUE(shown("errorBox"));
    const QQuickItem* red = item("errorBox");
    // The red box is the upper one: its y plus its height is its lower edge. With y 100 and height
    // 40 the green box would have to start at 156. Both y values count from the parent item, so
    // the sum is a gap only while the boxes share a parent.
    EXPECT_DOUBLE_EQ(item("successBox")->y() - (red->y() + red->height()), 16.0);

    tap(*item("modTab1"));
    harness.settle();
    EXPECT_EQ(screen->currentTab(), 1);
    EXPECT_FALSE(shown("modInstallTab"));
    ASSERT_TRUE(shown("modDropdown"));
    EXPECT_FALSE(shown("noModsText"));
    // The installed MOD is listed, but none is chosen yet, and the button stays disabled until
    // chooseMod() below.
    EXPECT_FALSE(item("runCheckButton")->isEnabled());
    QQuickItem* report = item("reportText");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(text(report), "");
    EXPECT_EQ(report->property("placeholderText").toString(),
              "Check results will be displayed here");

    screen->chooseMod("niji");
    harness.settle();
    QQuickItem* dropdown = item("modDropdown");
    EXPECT_EQ(text(findItem(dropdown, "dropdownShown")), "<i>Niji</i>");
    EXPECT_EQ(findItem(dropdown, "dropdownShown")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(text(findItem(findItem(dropdown, "dropdownShownIcon"), "dropdownIconGlyph")),
              "extension");
    EXPECT_EQ(text(findItem(findItem(dropdown, "dropdownShownTrailingIcon"), "dropdownIconGlyph")),
              "warning");
    ASSERT_TRUE(item("runCheckButton")->isEnabled());

    tap(*item("runCheckButton"));
    settle();
    harness.settle();
    ASSERT_FALSE(screen->isValidating());
    ASSERT_FALSE(screen->validationReport().isEmpty());
    EXPECT_TRUE(screen->validationReport().contains("MOD Name: <i>Niji</i>\n"));
    // The same item pointer as before the check: the report is put into the existing text area
    // rather than into a new one.
    EXPECT_EQ(text(report), screen->validationReport());
    EXPECT_EQ(report->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_TRUE(report->property("readOnly").toBool());
    EXPECT_TRUE(report->property("selectByMouse").toBool());
    // Every line of the report one and a half times as high as the font's.
    const QTextDocument* document =
        report->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    // Keeps the loop below from passing on an empty or nearly empty document. Each line of plain
    // text is a block of its own, and line height is a block format, so it has to be right on each
    // block after the report has replaced the empty text.
    ASSERT_GT(document->blockCount(), 10);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
        EXPECT_EQ(block.blockFormat().lineHeight(), 150.0);
    }

    // Away and back: the choice and the report are still there.
    tap(*item("modTab0"));
    harness.settle();
    EXPECT_TRUE(shown("modInstallTab"));
    EXPECT_TRUE(shown("successBox"));
    tap(*item("modTab1"));
    harness.settle();
    EXPECT_EQ(text(item("reportText")), screen->validationReport());
    EXPECT_EQ(text(findItem(item("modDropdown"), "dropdownShown")), "<i>Niji</i>");
    EXPECT_EQ(harness.warnings(), QStringList());
}

// The check button while a check runs: a small spinner where the icon was.
TEST(ModManagementBusyButton, ASpinnerTakesTheIconsPlace)
{
    QmlHarness harness;
    QQuickItem* root = harness.loadSnippet(
        "import Velmoria\nPrimaryButton { icon: \"check_circle\"; text: \"Checking...\" }\n");
    ASSERT_NE(root, nullptr) << harness.warningText().toStdString();
    // Busy first and then idle on the same button, so the icon has to come back as well as give
    // way. The spinner must be findable in both states; only its visibility changes.
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy);
        root->setProperty("busy", busy);
        harness.settle();
        QQuickItem* spinner = findItem(root, "buttonSpinner");
        ASSERT_NE(spinner, nullptr);
        EXPECT_EQ(spinner->isVisible(), busy);
        EXPECT_EQ(findItem(root, "buttonIcon")->isVisible(), !busy);
        if (busy) {
            EXPECT_EQ(spinner->size(), QSizeF(20, 20));
        }
    }
    EXPECT_EQ(harness.warnings(), QStringList());
}

} // namespace
} // namespace velmoria::test
