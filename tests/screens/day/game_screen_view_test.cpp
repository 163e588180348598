/*
 * Drives the hub's QML in an offscreen window and checks both what the player sees and what gets
 * saved. show() starts a game, overrides parts of its state, pushes the hub on the navigator and
 * loads the hub and the overlay layer into one scene. Tests then send taps and key events and call
 * settle() before they read anything, since dialogs, items and saves arrive through the fake
 * scheduler and stepped animations. Dialogs are checked in the service that owns the list of open
 * ones and in the layer that draws them. The scene reads the hub through a context property, so
 * the harness has to go before the navigator drops the screen.
 */
#include "screens/day/game_screen.h"

#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "screens/in_game_fixture.h"
#include "screens/screen_fixture.h"
#include "style/ui_colors.h"
#include "widgets/custom_dialog.h"
#include "widgets/overlay_host.h"
#include "widgets/save_name_field.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPointer>
#include <QQmlContext>

namespace velmoria::test {
namespace {

using T = TimeOfDay;

// The hub's view with the overlay layer above it, over the shipped game, on the offscreen
// platform. No frame of the fake frame scheduler is presented, so the hub opens nothing.
class GameScreenViewTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        // Stays at the bottom of the stack, so that popToFirst() removes the hub above it and
        // leaves a route in place.
        navigator.push(std::make_unique<StandInScreen>(context));
    }

    void TearDown() override
    {
        // The QML bindings go first; destroying the hub under a live scene would leave them
        // reading a null state.
        harness.reset();
        navigator.popToFirst();
        // With the harness gone this only drains the scheduler, so work queued by the pop finishes
        // before the base class tears down.
        settle();
        ScreenTest::TearDown();
    }

    void show(std::shared_ptr<const AppLocalizations> table, const GameState::Changes& changes)
    {
        // The table is set before the screen is built from this context.
        context.localizations = std::move(table);
        // A real new game is the base, and only the fields named in the changes differ from it.
        GameState start =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(Gender::male),
                                                               Season::spring, {"kotori"}));
        auto screen = std::make_unique<GameScreenState>(context, start.copyWith(changes));
        // The pointer is taken before ownership moves to the navigator; as a QPointer it turns
        // null when the screen is destroyed.
        hub = screen.get();
        navigator.push(std::move(screen));
        harness.emplace(QSize(1280, 720));
        // Both properties must exist before the snippet loads, because its bindings look them up
        // by name on creation.
        harness->engine().rootContext()->setContextProperty("hubState", hub.data());
        harness->engine().rootContext()->setContextProperty("dialogService", &dialogs);
        // Later siblings are drawn above earlier ones in QML, so the layer has to follow the hub
        // to cover it.
        QQuickItem* root = harness->loadSnippet(
            "import QtQuick\n"
            "import Velmoria\n"
            "Item {\n"
            "    GameScreen { id: screens; anchors.fill: parent; state: hubState }\n"
            "    OverlayLayer { objectName: 'layer'; anchors.fill: parent; backdrop: screens;\n"
            "                   dialogs: dialogService }\n"
            "}\n");
        // A failed ASSERT leaves only this method, which is why callers wrap show() in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(root, nullptr) << harness->warningText().toStdString();
        layer = harness->find<OverlayHost>(QStringLiteral("layer"));
        ASSERT_NE(layer, nullptr);
        settle();
    }

    void settle()
    {
        // One pass is not enough when a finished task starts an animation or the end of an
        // animation queues a task. Three passes step the animations by 1200 ms in total.
        for (int i = 0; i < 3; ++i) {
            scheduler.flush();
            while (scheduler.advanceToNextTimer()) {
            }
            if (harness) {
                harness->settle();
                harness->stepAnimations(std::chrono::milliseconds(400));
            }
        }
    }

    QQuickItem* item(const char* name) const
    {
        return findItem(harness->root(), QString::fromLatin1(name));
    }
    // Reads through the property system, so the item's C++ type does not matter; an item without a
    // text property gives an empty string.
    static QString text(const QQuickItem* item) { return item->property("text").toString(); }

    void type(const QString& characters)
    {
        for (const QChar c : characters) {
            // The key code is 0, so the character reaches the field only as the event's text. Keys
            // that edit instead of insert, such as Backspace, go through pressKey().
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&harness->window(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&harness->window(), &release);
        }
        settle();
    }

    QPointer<GameScreenState> hub;
    std::optional<QmlHarness> harness;
    // Belongs to the harness's scene and is valid only until the harness is reset.
    OverlayHost* layer = nullptr;
};

TEST_F(GameScreenViewTest, TheStatusBarKeepsTheDayLineFormInBothLanguages)
{
    struct Case {
        const char* language;
        std::shared_ptr<const AppLocalizations> table;
        const char* dayLine;
        const char* time;
        const char* actions;
    };
    // The English row expects the Japanese day form too; only the weekday put in place of %1
    // follows the language.
    const Case cases[] = {
        {"en", std::make_shared<AppLocalizationsEn>(), "3日目 (%1)", "Afternoon",
         "Remaining: 2 action(s)"},
        {"ja", std::make_shared<AppLocalizationsJa>(), "3日目 (%1)", "昼", "残り2回"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_NO_FATAL_FAILURE(show(c.table, {.currentDay = 3,
                                               .dayOfWeek = DayOfWeek::wednesday,
                                               .currentTime = T::afternoon,
                                               .actionsRemainingToday = 2}));
        // Taken from the shipped configuration, so renaming a weekday there does not break the
        // test.
        const QString weekday = game->systemData().gameConfig.getDayOfWeekName(
            DayOfWeek::wednesday, QString::fromLatin1(c.language));
        EXPECT_EQ(text(item("hubDayLine")), QString::fromUtf8(c.dayLine).arg(weekday));
        EXPECT_EQ(text(item("hubTimeName")), QString::fromUtf8(c.time));
        EXPECT_EQ(text(item("hubActions")), QString::fromUtf8(c.actions));
        // The body text style, with its shadow.
        EXPECT_EQ(item("hubDayLine")->property("textStyle").value<TextStyle>(),
                  UiColors::bodyTextStyle(16, 700));
        EXPECT_EQ(item("hubTimeName")->property("textStyle").value<TextStyle>(),
                  UiColors::bodyTextStyle(14));
        EXPECT_EQ(item("hubActions")->property("textStyle").value<TextStyle>(),
                  UiColors::bodyTextStyle(14));
        EXPECT_EQ(harness->warningText(), QString());
        harness.reset();
        navigator.popToFirst();
        settle();
    }
}

TEST_F(GameScreenViewTest, TheMenuSheetOpensFromTheButtonAndEscapeClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(
        show(std::make_shared<AppLocalizationsEn>(), {.currentTime = T::morning}));
    tap(*item("hubMenuButton"));
    settle();
    // These two stop the test on failure, because first() is called on both lists next.
    ASSERT_EQ(layer->count(), 1);
    ASSERT_EQ(dialogs.openCount(), 1);
    EXPECT_TRUE(dialogs.openDialogs().first()->isSheet());
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(findItem(layer->entries().first(), QStringLiteral("sheetEntry%1").arg(i)),
                  nullptr)
            << i;
    pressKey(harness->window(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    EXPECT_EQ(layer->count(), 0);
    // Escape closed the sheet only; the hub did not take the key as a request to leave.
    EXPECT_EQ(navigator.topScreen(), hub.data());

    // Closed, it opens again.
    tap(*item("hubMenuButton"));
    settle();
    EXPECT_EQ(dialogs.openCount(), 1);
    EXPECT_EQ(harness->warningText(), QString());
}

TEST_F(GameScreenViewTest, ANameTypedIntoTheSaveDialogIsTheNameSaved)
{
    ASSERT_NO_FATAL_FAILURE(
        show(std::make_shared<AppLocalizationsEn>(), {.currentTime = T::morning}));
    tap(*item("hubMenuButton"));
    settle();
    ASSERT_EQ(layer->count(), 1);
    tap(*findItem(layer->entries().first(), QStringLiteral("sheetEntry0")));
    settle();
    // Still one dialog: the save dialog has taken the sheet's place instead of opening on top of
    // it.
    ASSERT_EQ(dialogs.openCount(), 1);
    ASSERT_NE(hub->saveName(), nullptr);
    ASSERT_EQ(layer->count(), 1);
    QQuickItem* field = findItem(layer->entries().last(), QStringLiteral("saveNameText"));
    ASSERT_NE(field, nullptr) << harness->warningText().toStdString();
    EXPECT_EQ(text(field), u"Save Data");
    EXPECT_TRUE(field->hasActiveFocus());
    // Nine presses for the nine characters of "Save Data"; a character left over would show in the
    // comparison with "Day one".
    for (int i = 0; i < 9; ++i)
        pressKey(harness->window(), Qt::Key_Backspace);
    type(QStringLiteral("Day one"));
    // The typed text has reached the hub's state, not just the QML field.
    EXPECT_EQ(hub->saveName()->text(), u"Day one");

    dialogs.openDialogs().last()->press(1);
    settle();
    EXPECT_EQ(dialogs.openCount(), 0);
    // Read back through the storage service, so the check covers the written save and not only the
    // state in memory.
    const std::optional<SaveData> saved =
        runTask(scheduler, game->storageService().loadSaveData(1));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->saveName, u"Day one");
    EXPECT_EQ(harness->warningText(), QString());
}

} // namespace
} // namespace velmoria::test
