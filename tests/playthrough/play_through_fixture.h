#pragma once

// The whole game through its real screens and views: the application root with AppRoot.qml on
// the offscreen platform, driven by taps on the views' items, with virtual time for the screens
// and the animations alike.
#include "app_start_up.h"
#include "core/game_operations.h"
#include "core/game_services.h"
#include "core/save_manager.h"
#include "helpers/fake_audio_plugin.h"
#include "helpers/fake_frame_scheduler.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/fake_window_manager.h"
#include "helpers/game_standing.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "helpers/test_paths.h"
#include "models/enum_info.h"
#include "navigation/navigator.h"
#include "platform/asset_root.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"
#include "screens/day/calendar_screen.h"
#include "screens/day/game_screen.h"
#include "screens/ending/ending_screen.h"
#include "screens/ending/staff_roll_screen.h"
#include "screens/event/event_screen.h"
#include "screens/locations/location_selection_screen.h"
#include "screens/save_load/load_game_screen.h"
#include "screens/save_load/save_game_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/title/home_screen.h"
#include "screens/title/manufacturer_screen.h"
#include "services/asset_preloader.h"
#include "services/storage_service.h"
#include "style/responsive_helper.h"
#include "style/theme.h"
#include "velmoria_app.h"
#include "widgets/custom_dialog.h"
#include "widgets/file_image_provider.h"
#include "widgets/overlay_host.h"
#include "widgets/view_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QWheelEvent>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace velmoria::test {

using namespace std::chrono_literals;

// What the player does at one moment of the game: the place confirmed at a free time (none: the
// time is skipped), and the choice ids picked, in order, in each event that opens then. The
// moment is the day and time at which location selection or the event opens, so that the days
// replayed after a load repeat the same decisions.
struct Decision {
    QString place;
    QHash<QString, QStringList> picks;
};
using Moment = std::pair<std::int64_t, TimeOfDay>;
using DecisionTable = QMap<Moment, Decision>;

// One event screen as the player saw it.
struct PlayedEvent {
    QString id;
    std::int64_t day = 0;
    TimeOfDay time = TimeOfDay::morning;
    bool isEnding = false;
    QStringList picks;
};

class PlayThroughTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousRoot_ = assetRoot();
        setAssetRoot(test::sourceDir());
        Theme::initialize();
    }

    void TearDown() override
    {
        // The views go before the screens they show, the screens before the engine.
        if (harness.root() != nullptr)
            harness.loadSnippet("import QtQuick\nItem {}\n");
        if (app) {
            app.reset();
            scheduler.advance(1h);
        }
        ResponsiveHelper::setDesignResolution(std::nullopt);
        setAssetRoot(previousRoot_);
    }

    // ---- The application ----

    // The settings file as a player left it, the window, then the application root in it.
    void launch(const AppSettings& settings)
    {
        runTask(scheduler, StorageService().saveSettings(settings));
        runTask(scheduler, startUp());
        app = std::make_unique<VelmoriaApp>(scheduler, frames);
        app->installImageProvider(harness.engine());
        ASSERT_NE(harness.loadModuleFile(QStringLiteral("AppRoot.qml"), app->rootProperties()),
                  nullptr)
            << harness.warningText().toStdString();
    }

    Navigator& navigator() { return app->navigator(); }
    CustomDialog& dialogs() { return *app->context().dialogs; }

    template<typename Screen>
    Screen* top()
    {
        return qobject_cast<Screen*>(navigator().topScreen());
    }

    // The hub of the running game, the topmost in the stack; null when there is none.
    GameScreenState* hub()
    {
        const QList<PageRoute*> routes = navigator().routes();
        for (auto route = routes.crbegin(); route != routes.crend(); ++route) {
            if (auto* screen = qobject_cast<GameScreenState*>((*route)->screen()))
                return screen;
        }
        return nullptr;
    }

    // The state of the running game, or of the last one seen.
    const GameState& state()
    {
        if (GameScreenState* screen = hub(); screen && screen->game())
            lastState_ = screen->game()->gameState();
        return lastState_;
    }

    // Where the play is, for a failure message: "day 3, afternoon, LocationSelectionScreenState".
    std::string where()
    {
        const GameState& now = state();
        ScreenState* screen = navigator().topScreen();
        return QStringLiteral("day %1, %2, %3")
            .arg(now.currentDay)
            .arg(enumName(now.currentTime))
            .arg(screen ? QString::fromLatin1(screen->metaObject()->className())
                        : QStringLiteral("no screen"))
            .toStdString();
    }

    // "<event id>@<day>/<time>", with ":<choice ids>" when choices were picked, for every event
    // but the endings.
    QStringList journal() const
    {
        QStringList entries;
        for (const PlayedEvent& event : played) {
            if (event.isEnding)
                continue;
            QString entry =
                QStringLiteral("%1@%2/%3").arg(event.id).arg(event.day).arg(enumName(event.time));
            if (!event.picks.isEmpty())
                entry += u':' + event.picks.join(u',');
            entries << entry;
        }
        return entries;
    }

    QStringList endingsPlayed() const
    {
        QStringList endings;
        for (const PlayedEvent& event : played) {
            if (event.isEnding)
                endings << event.id;
        }
        return endings;
    }

    // ---- Time and frames ----

    // One frame: the screens' clock and the animations move on together, then the frame is
    // presented to whoever waits for it.
    void frame(std::chrono::milliseconds by = 16ms)
    {
        scheduler.advance(by);
        harness.moveAnimations(by);
        frames.presentFrame();
        scheduler.flush();
        noteNewWarnings();
    }

    // Frames until the condition holds, for at most the virtual time given.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5min)
    {
        for (std::chrono::milliseconds spent{0}; spent < limit; spent += 16ms) {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }

    // The pages in the view's stack.
    int stackDepth() const
    {
        for (QQuickItem* child : harness.root()->childItems()) {
            if (child->inherits("QQuickStackView"))
                return child->property("depth").toInt();
        }
        return 0;
    }

    bool stackBusy() const
    {
        for (QQuickItem* child : harness.root()->childItems()) {
            if (child->inherits("QQuickStackView"))
                return child->property("busy").toBool();
        }
        return false;
    }

    // The title's menu until it can be tapped; false, failing the test, when it never shows.
    bool untilTheTitle()
    {
        const bool shown = runUntil([&] {
            const auto* title = top<HomeScreenState>();
            return title && title->titleViewShown() && !stackBusy();
        });
        if (!shown)
            ADD_FAILURE() << where() << ": the title never shows";
        return shown;
    }

    OverlayHost* overlay() const
    {
        for (QQuickItem* child : harness.root()->childItems()) {
            if (auto* layer = qobject_cast<OverlayHost*>(child))
                return layer;
        }
        return nullptr;
    }

    // A tap on the item would reach it: no screen change is under way, no entry of the overlay
    // (a dialog still fading out among them) lies above it, and its dialog has entered.
    bool tappable(const QQuickItem& item) const
    {
        if (!item.isEnabled() || stackBusy())
            return false;
        const OverlayHost* layer = overlay();
        if (layer == nullptr || layer->count() == 0)
            return true;
        const QQuickItem* top = layer->entries().last();
        const QVariant entered = top->property("entered");
        return top->isAncestorOf(&item) && (!entered.isValid() || entered.toBool());
    }

    // The item once it shows and can be tapped; null, failing the test, when it never does.
    QQuickItem* waitForItem(const QString& name)
    {
        QQuickItem* item = nullptr;
        int polls = 0;
        const bool ready = runUntil([&] {
            item = findShown(harness.root(), name);
            if ((item == nullptr || !tappable(*item)) && ++polls % 8 != 0)
                return false;
            // Layouts are made when a frame is drawn.
            harness.settle();
            item = findShown(harness.root(), name);
            return item != nullptr && tappable(*item);
        });
        if (!ready) {
            ADD_FAILURE() << where() << ": " << name.toStdString() << " never becomes tappable";
            return nullptr;
        }
        return item;
    }

    // A tap on the item as the player's mouse would make it.
    bool tapItem(const QString& name)
    {
        QQuickItem* item = waitForItem(name);
        if (item == nullptr)
            return false;
        tap(*item);
        frame();
        return true;
    }

    // The dialog on top once one is open; null, failing the test, when none opens.
    DialogRoute* waitForDialog()
    {
        if (!runUntil([&] { return dialogs().openCount() > 0; }, 1min)) {
            ADD_FAILURE() << where() << ": no dialog opens";
            return nullptr;
        }
        return dialogs().openDialogs().last();
    }

    // ---- Playing ----

    // Plays on through the screens as the decisions say until the condition holds. Returns false,
    // having failed the test, when the game stops moving or something unexpected shows.
    bool playUntil(const std::function<bool()>& done, const char* goal)
    {
        for (int steps = 0; steps < 200000; ++steps) {
            if (done())
                return true;
            if (HasFatalFailure() || failures_ > 20)
                return false;
            if (dialogs().openCount() > 0 && !dialogs().openDialogs().last()->isChoice()) {
                unexpectedDialog();
                continue;
            }
            if (auto* event = top<EventScreenState>()) {
                stepEvent(*event);
                continue;
            }
            if (auto* selection = top<LocationSelectionScreenState>();
                selection && selection->listShown() && !selection->isProcessing() &&
                frames.pending() == 0) {
                decideAt(*selection);
                continue;
            }
            if (auto* calendar = top<CalendarScreenState>()) {
                closeCalendar(*calendar);
                continue;
            }
            frame();
        }
        ADD_FAILURE() << where() << ": never reached " << goal;
        return false;
    }

    // The first warning of each step where one appeared, with the step.
    void noteNewWarnings()
    {
        const QStringList warnings = harness.warnings();
        if (warnings.size() > warningsSeen_)
            warningSteps << QString::fromStdString(where()) + QStringLiteral(": ") +
                                warnings[warningsSeen_];
        warningsSeen_ = int(warnings.size());
    }

    void unexpectedDialog()
    {
        DialogRoute* dialog = dialogs().openDialogs().last();
        ADD_FAILURE() << where() << ": unexpected dialog \"" << dialog->title().toStdString()
                      << "\": " << dialog->message().toStdString();
        ++failures_;
        dialog->dismiss();
        frame();
    }

    // One step of the event on top: the error page left, the choice decided picked in the choice
    // dialog, the line tapped on the dialogue window.
    void stepEvent(EventScreenState& screen)
    {
        if (screen.eventDefinition().id.isEmpty()) {
            frame();
            return;
        }
        if (&screen != currentEvent_) {
            currentEvent_ = &screen;
            const GameState& now = state();
            played.append({screen.eventDefinition().id,
                           now.currentDay,
                           now.currentTime,
                           screen.eventDefinition().isEndingEvent,
                           {}});
            pending_ = decisions.value({now.currentDay, now.currentTime})
                           .picks.value(screen.eventDefinition().id);
        }
        EventProvider* interpreter = screen.eventProvider();
        const EventExecutionState now =
            interpreter ? interpreter->executionState() : EventExecutionState::idle;
        if (now == EventExecutionState::error) {
            ADD_FAILURE() << where() << ": " << screen.eventDefinition().id.toStdString()
                          << " fails: " << screen.errorText().toStdString();
            ++failures_;
            tapItem(QStringLiteral("eventErrorBack"));
            return;
        }
        if (now == EventExecutionState::waiting && interpreter->pendingChoices()) {
            if (dialogs().openCount() == 0) {
                frame();
                return;
            }
            pick(screen, *interpreter->pendingChoices());
            return;
        }
        if (now == EventExecutionState::waiting && screen.sceneShown()) {
            tapItem(QStringLiteral("dialogueWindow"));
            return;
        }
        frame();
    }

    void pick(EventScreenState& screen, const QList<Choice>& choices)
    {
        const QString wanted = pending_.isEmpty() ? QString() : pending_.takeFirst();
        qsizetype index = 0;
        while (index < choices.size() && choices[index].choiceId != wanted)
            ++index;
        if (index == choices.size()) {
            ADD_FAILURE() << where() << ": " << screen.eventDefinition().id.toStdString()
                          << " offers a choice nobody decided (" << wanted.toStdString() << ")";
            ++failures_;
            index = 0;
        }
        played.last().picks << choices[index].choiceId;
        tapItem(QStringLiteral("choiceItem%1").arg(index));
    }

    // Location selection's list at a free time: the place decided for the moment, confirmed on
    // its card, or else the time skipped.
    void decideAt(LocationSelectionScreenState& selection)
    {
        const GameState& now = state();
        const QString place = decisions.value({now.currentDay, now.currentTime}).place;
        const Moment moment{now.currentDay, now.currentTime};
        if (loadAt == moment) {
            loadAt.reset();
            loadFromHeader();
            return;
        }
        if (place.isEmpty()) {
            if (!tapItem(QStringLiteral("skipButton")))
                return;
            DialogRoute* confirm = waitForDialog();
            if (confirm == nullptr)
                return;
            tapItem(QStringLiteral("dialogButton1"));
            // The time has moved on once the list is gone or shows another moment.
            runUntil([&] {
                return top<LocationSelectionScreenState>() != &selection ||
                       moment != Moment{state().currentDay, state().currentTime};
            });
            return;
        }
        const QList<LocationCard> cards = selection.locations();
        int index = 0;
        while (index < cards.size() && cards[index].id != place)
            ++index;
        if (index == cards.size()) {
            ADD_FAILURE() << where() << ": " << place.toStdString() << " is not on the list";
            ++failures_;
            decisions[moment].place.clear();
            return;
        }
        const QString card = QStringLiteral("locationCard%1").arg(index);
        if (!scrollIntoView(card) || !tapItem(card) || !tapItem(QStringLiteral("confirmButton")))
            return;
        // Confirmed: the list goes away until the next free time.
        runUntil([&] {
            return top<LocationSelectionScreenState>() != &selection || !selection.listShown() ||
                   selection.isProcessing() ||
                   moment != Moment{state().currentDay, state().currentTime};
        });
        visited
            << QStringLiteral("%1@%2/%3").arg(place).arg(moment.first).arg(enumName(moment.second));
    }

    // Taps the list's down arrow until the card lies wholly inside the list.
    bool scrollIntoView(const QString& card)
    {
        for (int taps = 0; taps < 20; ++taps) {
            QQuickItem* item = waitForItem(card);
            QQuickItem* list = waitForItem(QStringLiteral("locationCards"));
            if (item == nullptr || list == nullptr)
                return false;
            if (sceneRect(*list).contains(sceneRect(*item)))
                return true;
            if (!tapItem(QStringLiteral("scrollDownArrow")))
                return false;
            runUntil([] { return false; }, 400ms);
        }
        ADD_FAILURE() << where() << ": " << card.toStdString() << " never scrolls into view";
        return false;
    }

    // Types the text into the field that has the focus, key by key, after clearing it.
    void typeInto(QQuickItem& field, const QString& text)
    {
        pressKey(harness.window(), Qt::Key_End);
        for (qsizetype i = field.property("text").toString().size(); i > 0; --i)
            pressKey(harness.window(), Qt::Key_Backspace);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&harness.window(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&harness.window(), &release);
        }
        frame();
    }

    // Taps the text field and types the text into it.
    void typeIntoField(const QString& name, const QString& text)
    {
        QQuickItem* field = waitForItem(name);
        if (field == nullptr)
            return;
        tap(*field);
        frame();
        if (!field->hasActiveFocus())
            ADD_FAILURE() << where() << ": " << name.toStdString() << " takes no focus";
        typeInto(*field, text);
    }

    // New Game on the title: the names typed, the gender and the season picked, then the
    // heroines ticked on MOD selection and the game started.
    void newGameThroughTheScreens(const Player& player, const QString& season,
                                  const QStringList& modIds)
    {
        ASSERT_TRUE(tapItem(QStringLiteral("menuButton0")));
        // The gender first: picking one fills the form with that gender's names.
        ASSERT_TRUE(tapItem(player.gender == Gender::female ? QStringLiteral("genderFemale")
                                                            : QStringLiteral("genderMale")));
        typeIntoField(QStringLiteral("lastNameField"), player.familyName);
        typeIntoField(QStringLiteral("firstNameField"), player.givenName);
        if (player.nickname)
            typeIntoField(QStringLiteral("nicknameField"), *player.nickname);
        ASSERT_TRUE(tapItem(QStringLiteral("season_") + season));
        ASSERT_TRUE(tapItem(QStringLiteral("newGameStartButton")));
        for (const QString& modId : modIds)
            ASSERT_TRUE(tapItem(QStringLiteral("modTile_") + modId));
        ASSERT_TRUE(tapItem(QStringLiteral("characterSelectionStartButton")));
        ASSERT_TRUE(runUntil([&] { return hub() != nullptr; })) << where() << ": no game starts";
    }

    // The calendar's Save: the save screen, the slot's card, its name typed, Save, the OK of the
    // "Saved" dialog, and back to the calendar.
    void saveFromCalendar()
    {
        const std::string step = where();
        if (!tapItem(QStringLiteral("calendarSaveButton")) ||
            !runUntil([&] { return top<SaveGameScreenState>() != nullptr; }, 1min)) {
            ADD_FAILURE() << step << ": the save screen never opens";
            return;
        }
        const QString card = QStringLiteral("slotCard%1").arg(savedSlot);
        if (!tapItem(card) || waitForDialog() == nullptr)
            return;
        QQuickItem* field = waitForItem(QStringLiteral("saveNameText"));
        if (field == nullptr)
            return;
        if (!field->hasActiveFocus())
            tap(*field);
        typeInto(*field, savedName);
        if (!tapItem(QStringLiteral("dialogButton1")))
            return;
        // The name dialog closes and "Saved" opens in its place.
        if (!runUntil(
                [&] {
                    return dialogs().openCount() == 1 &&
                           dialogs().openDialogs().last()->actions().size() == 1;
                },
                1min)) {
            ADD_FAILURE() << where() << ": no dialog tells that the game was saved";
            return;
        }
        tapItem(QStringLiteral("dialogButton0"));
        runUntil([&] { return dialogs().openCount() == 0; }, 1min);
        tapItem(QStringLiteral("backButton"));
        runUntil([&] { return top<CalendarScreenState>() != nullptr && !stackBusy(); }, 1min);
    }

    // Location selection's Load: the load screen, then the slot's card; the loaded game's hub
    // takes the load screen's place.
    void loadFromHeader()
    {
        const std::string step = where();
        GameScreenState* before = hub();
        if (!tapItem(QStringLiteral("loadButton")) ||
            !runUntil([&] { return top<LoadGameScreenState>() != nullptr; }, 1min)) {
            ADD_FAILURE() << step << ": the load screen never opens";
            return;
        }
        if (!tapItem(QStringLiteral("slotCard%1").arg(savedSlot)))
            return;
        if (!runUntil([&] { return hub() != before && hub() != nullptr; })) {
            ADD_FAILURE() << step << ": the saved game never loads";
            return;
        }
        loadedFrom = step;
    }

    // Turns the mouse wheel over the middle of the window until the item lies inside it.
    bool wheelIntoWindow(const QString& name)
    {
        const QRectF inside(QPointF(0, 0), harness.window().size());
        for (int notches = 0; notches < 500; ++notches) {
            QQuickItem* item = waitForItem(name);
            if (item == nullptr)
                return false;
            if (inside.contains(sceneRect(*item)))
                return true;
            const QPointF middle = inside.center();
            QWheelEvent wheel(middle, harness.window().mapToGlobal(middle), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            // A wheel turned now and then, not in one fast spin.
            wheelTime_ += 1000;
            wheel.setTimestamp(wheelTime_);
            QCoreApplication::sendEvent(&harness.window(), &wheel);
            runUntil([] { return false; }, 500ms);
        }
        ADD_FAILURE() << where() << ": " << name.toStdString() << " never comes into the window";
        return false;
    }

    // The day's calendar: the save into the slot on the day decided, then its Close button.
    void closeCalendar(CalendarScreenState& calendar)
    {
        calendars << state().currentDay;
        if (saveOnDay == state().currentDay) {
            saveOnDay.reset();
            saveFromCalendar();
            if (top<CalendarScreenState>() != &calendar) {
                ADD_FAILURE() << where() << ": the calendar is not back after the save";
                return;
            }
        }
        tapItem(QStringLiteral("calendarCloseButton"));
        runUntil([&] { return top<CalendarScreenState>() != &calendar; }, 1min);
    }

    FakePlatform platform;
    FakeScheduler scheduler;
    FakeAudioPlugin audio{platform.messenger(), scheduler};
    FakeWindowManagerPlugin window{platform.messenger()};
    FakeFrameScheduler frames;
    QmlHarness harness{QSize(1280, 720)};
    std::unique_ptr<VelmoriaApp> app;

    DecisionTable decisions;
    QList<PlayedEvent> played;
    // "<place>@<day>/<time>" for every place confirmed.
    QStringList visited;
    // The day of every calendar closed.
    QList<std::int64_t> calendars;
    // Where warnings appeared: "<step>: <first warning there>".
    QStringList warningSteps;

    // The calendar of that day saves the game into the slot under the name, once.
    std::optional<std::int64_t> saveOnDay;
    // Location selection's list at that moment loads the slot, once.
    std::optional<Moment> loadAt;
    const std::int64_t savedSlot = 3;
    const QString savedName = QStringLiteral("屋上の前 before the roof");
    // The step at which the load was made; empty until then.
    std::string loadedFrom;

private:
    QString previousRoot_;
    GameState lastState_;
    QPointer<EventScreenState> currentEvent_;
    QStringList pending_;
    int failures_ = 0;
    int warningsSeen_ = 0;
    quint64 wheelTime_ = 0;
};

// Kotori and Shiori for a girl who keeps both festival promises.
inline DecisionTable festivalWithBothGirls()
{
    return {
        {{1, TimeOfDay::afterDayChange}, {{}, {{"player_prologue", {"toast"}}}}},
        {{1, TimeOfDay::morning}, {"school_classroom", {{"kotori_first_meet", {"yes"}}}}},
        {{1, TimeOfDay::afternoon}, {"library", {{"shiori_library_meet", {"stars"}}}}},
        {{2, TimeOfDay::evening}, {"school_classroom", {{"kotori_stall_plan", {"crepes"}}}}},
        {{3, TimeOfDay::afternoon}, {"rooftop", {{"shiori_rooftop", {"stay", "yes"}}}}},
        {{5, TimeOfDay::evening}, {"school_classroom", {{"kotori_invite", {"yes"}}}}},
        {{6, TimeOfDay::afternoon}, {"cafe", {{"shiori_cafe", {"warm"}}}}},
        {{7, TimeOfDay::evening}, {"shrine", {}}},
        {{7, TimeOfDay::night}, {"shrine", {{"shiori_festival", {"yes"}}}}},
    };
}

} // namespace velmoria::test
