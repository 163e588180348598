// The whole game through its real screens and views: the application root with AppRoot.qml on
// the offscreen platform, driven by taps on the views' items, with virtual time for the screens
// and the animations alike.
#include "app_start_up.h"
#include "core/game_initializer.h"
#include "core/save_manager.h"
#include "helpers/fake_audio_plugin.h"
#include "helpers/fake_frame_scheduler.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/fake_window_manager.h"
#include "helpers/qml_harness.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "helpers/test_paths.h"
#include "models/enum_info.h"
#include "navigation/navigator.h"
#include "platform/asset_root.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"
#include "screens/calendar_screen.h"
#include "screens/ending_screen.h"
#include "screens/event_screen.h"
#include "screens/game_screen.h"
#include "screens/home_screen.h"
#include "screens/load_game_screen.h"
#include "screens/location_selection_screen.h"
#include "screens/manufacturer_screen.h"
#include "screens/save_game_screen.h"
#include "screens/settings_screen.h"
#include "screens/staff_roll_screen.h"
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
namespace {

using namespace std::chrono_literals;
using T = TimeOfDay;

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
    TimeOfDay time = T::morning;
    bool isEnding = false;
    QStringList picks;
};

// The visible item of that objectName under the item: hidden subtrees (the screens beneath the
// top one, closed loaders) are not searched.
QQuickItem* findShown(const QQuickItem* under, const QString& name)
{
    const QList<QQuickItem*> children = under->childItems();
    for (QQuickItem* child : children) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findShown(child, name))
            return found;
    }
    return nullptr;
}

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
        app.reset();
        scheduler.advance(1h);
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
        GameInitializer& game = app->game();
        FileImageProvider::installInto(
            harness.engine(), game.imageCache(),
            [&game](const QString& path) { return game.assetPreloader().getFileImage(path); });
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

    // "affection=30 intimacy=45 trust=5 bestFriend".
    static QString standing(const GameState& state, const QString& characterId)
    {
        const CharacterState* character = state.characters.find(characterId);
        if (character == nullptr)
            return QStringLiteral("absent");
        QStringList parts;
        for (const auto& [stat, value] : character->stats)
            parts << QStringLiteral("%1=%2").arg(stat).arg(value);
        parts << enumName(character->relationship);
        return parts.join(u' ');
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

    // How much of the item the window shows: its opacity times that of every item above it.
    static double shownOpacity(const QQuickItem& item)
    {
        double opacity = 1.0;
        for (const QQuickItem* level = &item; level != nullptr; level = level->parentItem())
            opacity *= level->opacity();
        return opacity;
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

    // A tap on the item would reach it: no screen change is under way, and no entry of the
    // overlay (a dialog still fading out among them) lies above it.
    bool tappable(const QQuickItem& item) const
    {
        if (!item.isEnabled() || stackBusy())
            return false;
        const OverlayHost* layer = overlay();
        return layer == nullptr || layer->count() == 0 ||
               layer->entries().last()->isAncestorOf(&item);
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
        const QVariantList cards = selection.locations();
        int index = 0;
        while (index < cards.size() &&
               cards[index].toMap().value(QStringLiteral("id")).toString() != place)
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
DecisionTable festivalWithBothGirls()
{
    return {
        {{1, T::afterDayChange}, {{}, {{"player_prologue", {"toast"}}}}},
        {{1, T::morning}, {"school_classroom", {{"kotori_first_meet", {"yes"}}}}},
        {{1, T::afternoon}, {"library", {{"shiori_library_meet", {"stars"}}}}},
        {{2, T::evening}, {"school_classroom", {{"kotori_stall_plan", {"crepes"}}}}},
        {{3, T::afternoon}, {"rooftop", {{"shiori_rooftop", {"stay", "yes"}}}}},
        {{5, T::evening}, {"school_classroom", {{"kotori_invite", {"yes"}}}}},
        {{6, T::afternoon}, {"cafe", {{"shiori_cafe", {"warm"}}}}},
        {{7, T::evening}, {"shrine", {}}},
        {{7, T::night}, {"shrine", {{"shiori_festival", {"yes"}}}}},
    };
}

TEST_F(PlayThroughTest, AWholeGameThroughTheScreensFromTheSplashToTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));

    // ---- Start-up, the splash tapped, the title ----
    ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }))
        << where() << ": the splash never shows";
    ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
    ASSERT_TRUE(runUntil([&] {
        const auto* title = top<HomeScreenState>();
        return title && title->titleViewShown() && !stackBusy();
    })) << where()
        << ": the title never shows";
    const QPointer<HomeScreenState> firstTitle = top<HomeScreenState>();
    EXPECT_EQ(app->state().settingsProvider()->textSpeed(), 1.0);

    // ---- New Game: the form, then MOD selection ----
    Player player;
    player.familyName = QStringLiteral("春野");
    player.givenName = QStringLiteral("陽菜");
    player.nickname = QStringLiteral("ひな");
    player.gender = Gender::female;
    ASSERT_NO_FATAL_FAILURE(
        newGameThroughTheScreens(player, "summer", {"heroine_kotori", "heroine_shiori"}));
    const GameState start = state();
    EXPECT_EQ(start.player.familyName, player.familyName);
    EXPECT_EQ(start.player.givenName, player.givenName);
    EXPECT_EQ(start.player.nickname, player.nickname);
    EXPECT_EQ(start.player.gender, Gender::female);
    EXPECT_EQ(start.season, Season::summer);
    EXPECT_EQ(QStringList(start.characters.keys()), (QStringList{"kotori", "shiori", "player"}));

    decisions = festivalWithBothGirls();
    // Saved as Wednesday begins, loaded again on Friday morning: Wednesday and Thursday are
    // played twice, by the same decisions.
    saveOnDay = 3;
    loadAt = Moment{5, T::morning};
    ASSERT_TRUE(
        playUntil([&] { return top<StaffRollScreenState>() != nullptr; }, "the staff roll"));
    const GameState final = state();

    // ---- The staff roll, then the title once more ----
    ASSERT_TRUE(wheelIntoWindow(QStringLiteral("returnToTitleButton")));
    ASSERT_TRUE(tapItem(QStringLiteral("returnToTitleButton")));
    ASSERT_TRUE(runUntil([&] {
        const auto* title = top<HomeScreenState>();
        return title && title->titleViewShown() && !stackBusy();
    })) << where()
        << ": the title never comes back";

    // Every decision played where the table put it, the endings last in their order.
    EXPECT_EQ(journal(), (QStringList{
                             "player_prologue@1/afterDayChange:toast",
                             "kotori_first_meet@1/morning:yes",
                             "shiori_library_meet@1/afternoon:stars",
                             "player_morning@2/earlyMorning",
                             "kotori_stall_plan@2/evening:crepes",
                             "shiori_rooftop@3/afternoon:stay,yes",
                             "player_morning@5/earlyMorning",
                             // Loaded: back to Wednesday as it began.
                             "shiori_rooftop@3/afternoon:stay,yes",
                             "player_morning@5/earlyMorning",
                             "kotori_invite@5/evening:yes",
                             "player_saturday@6/afterDayChange",
                             "shiori_cafe@6/afternoon:warm",
                             "player_festival_morning@7/earlyMorning",
                             "kotori_festival_date@7/evening",
                             "shiori_festival@7/night:yes",
                             "player_ending_opening@8/afterDayChange",
                         }));
    EXPECT_EQ(endingsPlayed(), (QStringList{"kotori_end_friendship", "shiori_end_true"}));
    EXPECT_EQ(calendars, (QList<std::int64_t>{1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(loadedFrom, "day 5, morning, velmoria::LocationSelectionScreenState");
    const std::optional<SaveData> saved =
        runTask(scheduler, StorageService().loadSaveData(savedSlot));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->saveName, savedName);
    EXPECT_EQ(saved->gameState.currentDay, 3);

    // The state the endings were read from. Kotori stays a girl's best friend; Shiori, whose
    // promise under the stars was kept, is dating.
    EXPECT_EQ(standing(final, "kotori"), "affection=30 intimacy=45 trust=5 bestFriend");
    EXPECT_EQ(standing(final, "shiori"), "affection=47 intimacy=37 trust=36 dating");
    EXPECT_EQ(QStringList(final.flags.begin(), final.flags.end()),
              (QStringList{"prologue_done", "kotori_helper", "kotori_met", "shiori_met",
                           "kotori_stall_done", "shiori_star_promise", "shiori_rooftop_done",
                           "kotori_date_promised_festival", "shiori_cafe_done",
                           "kotori_date_completed_festival", "shiori_festival_done",
                           "ending_opening_completed"}));
    EXPECT_EQ(final.variables.value("breakfast"), Json("toast"));
    EXPECT_EQ(final.variables.value("festival_stall"), Json("crepes"));
    EXPECT_EQ(final.player.gender, Gender::female);

    // The settings file remembers the names typed for a girl and keeps the text speed.
    const AppSettings stored = runTask(scheduler, StorageService().loadSettings());
    ASSERT_TRUE(stored.lastUsedPlayerNames.has_value());
    const LastUsedPlayerName* names = stored.lastUsedPlayerNames->find(Gender::female);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->familyName, player.familyName);
    EXPECT_EQ(names->givenName, player.givenName);
    EXPECT_EQ(names->nickname, player.nickname);
    EXPECT_EQ(stored.textSpeed, 1.0);

    EXPECT_TRUE(QFileInfo::exists(platform.documentsDirectory() +
                                  QStringLiteral("/Velmoria/saves/autosave.json")));

    // One title screen, made anew, with one page in the view; the game has gone.
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_NE(top<HomeScreenState>(), firstTitle.data());
    EXPECT_EQ(stackDepth(), 1);
    EXPECT_EQ(hub(), nullptr);

    noteNewWarnings();
    EXPECT_EQ(warningSteps, QStringList());
}

TEST_F(PlayThroughTest, AfterTheFestivalMorningOfALoadedGameLocationSelectionIsNotDarkened)
{
    ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));
    ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }));
    ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
    ASSERT_TRUE(untilTheTitle());
    // The slot as saved at the calendar of day 7, the festival's.
    GameInitializer& game = app->game();
    Player player;
    player.familyName = QStringLiteral("春野");
    player.givenName = QStringLiteral("陽太");
    player.gender = Gender::male;
    const GameState start =
        runTask(scheduler, game.startNewGame({}, player, Season::spring, {"kotori"}));
    OrderedSet<QString> flags = start.flags;
    flags.insert(QStringLiteral("prologue_done"));
    runTask(scheduler, game.saveManager()->save(savedSlot,
                                                start.copyWith({.currentDay = 7,
                                                                .dayOfWeek = DayOfWeek::sunday,
                                                                .currentTime = T::afterDayChange,
                                                                .flags = flags}),
                                                savedName));

    ASSERT_TRUE(tapItem(QStringLiteral("menuButton1")));
    ASSERT_TRUE(runUntil([&] { return top<LoadGameScreenState>() != nullptr; }, 1min));
    ASSERT_TRUE(tapItem(QStringLiteral("slotCard%1").arg(savedSlot)));
    ASSERT_TRUE(playUntil(
        [&] {
            const auto* selection = top<LocationSelectionScreenState>();
            return selection && selection->listShown() && state().currentTime == T::morning;
        },
        "location selection after the festival morning"));
    EXPECT_EQ(journal(), QStringList{"player_festival_morning@7/earlyMorning"});
    EXPECT_EQ(calendars, QList<std::int64_t>{7});

    // Every time of the day, and whatever is on it, shows at full strength.
    QQuickItem* list = waitForItem(QStringLiteral("locationList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownOpacity(*list), 1.0);
    ASSERT_TRUE(tapItem(QStringLiteral("skipButton")));
    ASSERT_NE(waitForDialog(), nullptr);
    ASSERT_TRUE(tapItem(QStringLiteral("dialogButton1")));
    ASSERT_TRUE(runUntil([&] {
        const auto* selection = top<LocationSelectionScreenState>();
        return selection && selection->listShown() && !stackBusy() &&
               state().currentTime == T::afternoon;
    }));
    list = waitForItem(QStringLiteral("locationList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shownOpacity(*list), 1.0);
}

TEST_F(PlayThroughTest, ADoubleClickOnReturnToTitleOpensNothingOnTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(launch(AppSettings{}.copyWith({.textSpeed = 1.0})));
    ASSERT_TRUE(runUntil([&] { return top<ManufacturerScreenState>() != nullptr; }));
    ASSERT_TRUE(tapItem(QStringLiteral("makerLogo")));
    ASSERT_TRUE(untilTheTitle());
    QQuickItem* settings = waitForItem(QStringLiteral("menuButton2"));
    ASSERT_NE(settings, nullptr);
    const QRectF settingsArea = sceneRect(*settings);

    // Credits of a length that puts their button where the title has Settings.
    StaffRollConfig credits;
    credits.sections = {{QStringLiteral("企画"), QStringLiteral("Planning"), {QStringLiteral("A")}},
                        {QStringLiteral("音楽"), QStringLiteral("Music"), {}}};
    for (int name = 0; name < 9; ++name)
        credits.sections.last().names << QStringLiteral("Player %1").arg(name + 1);
    navigator().push(std::make_unique<StaffRollScreenState>(app->context(), credits));
    QQuickItem* button = waitForItem(QStringLiteral("returnToTitleButton"));
    ASSERT_NE(button, nullptr);
    const QRectF both = sceneRect(*button).intersected(settingsArea);
    ASSERT_GT(both.height(), 10) << "the credits' button lies elsewhere";

    // The first click leaves for the title; the second, pressed before the title appeared, is
    // handled only once its entrance is over, as on a slow machine.
    platformClick(harness.window(), both.center(), 100000, 100080);
    ASSERT_TRUE(runUntil([&] { return top<HomeScreenState>() != nullptr; }, 1s));
    frame(500ms);
    frame(500ms);
    ASSERT_TRUE(top<HomeScreenState>()->titleViewShown());
    ASSERT_FALSE(stackBusy());
    platformClick(harness.window(), both.center(), 100200, 100260);
    runUntil([] { return false; }, 2s);
    EXPECT_NE(top<HomeScreenState>(), nullptr) << where();
    EXPECT_EQ(navigator().depth(), 1);

    // A click of its own, later, opens Settings.
    platformClick(harness.window(), both.center(), 102000, 102080);
    EXPECT_TRUE(runUntil([&] { return top<SettingsScreenState>() != nullptr; }, 2s)) << where();
}

} // namespace
} // namespace velmoria::test
