#include "core/ending_manager.h"
#include "core/game_coordinator.h"
#include "core/location_manager.h"
#include "core/promise_tracker.h"
#include "core/save_manager.h"
#include "core/shipped_game_fixture.h"
#include "helpers/qt_printing.h"
#include "helpers/run_task.h"
#include "helpers/task_outcome.h"
#include "models/scene_kinds.h"
#include "providers/event_content.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"
#include "screens/event_screen.h"
#include "services/storage_service.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <optional>

// Whole weeks of the shipped story, played the way the in-game screens play them: location
// selection picks and dispatches the events, an event screen taps through each script and picks
// the choices decided for it, and every change reaches the game through its state holder.

namespace velmoria {
namespace {

using test::runTask;
using T = TimeOfDay;

// The choice ids to pick, in order, for each event id.
using Decisions = QHash<QString, QStringList>;

const QString endingOpeningFlag = QStringLiteral("ending_opening_completed");

// One game over the shipped content, driven as the location-selection, event and ending screens
// drive it. Every event played goes into the journal as "<event id>", followed by
// ":<choice ids>" when choices were picked. A step the screens could not take (a closed location,
// a tie between events with none preferred, a choice nobody decided, a script error) fails the
// test.
class Playthrough {
public:
    Playthrough(test::FakeScheduler& scheduler, GameInitializer& root, const GameState& start,
                Decisions decisions)
        : scheduler_(scheduler), root_(root), decisions_(std::move(decisions)),
          content_(root.modManager(), *root.characterManager()),
          game_(root.coordinator(),
                std::make_shared<EndingManager>(root.characterManager(), root.eventEngine()),
                root.eventEngine(), start,
                std::make_shared<SaveManager>(StorageService{}, root.systemData().gameConfig))
    {
    }

    const GameState& state() const { return game_.gameState(); }

    // The scenes an event last waited on (lines and choices), in the order shown.
    QStringList scenesShown(const QString& eventId) const { return scenesShown_.value(eventId); }

    // "affection=15 intimacy=20 trust=5 friend".
    QString standing(const QString& characterId) const
    {
        const CharacterState* character = state().characters.find(characterId);
        if (!character)
            return QStringLiteral("absent");
        QStringList parts;
        for (const auto& [stat, value] : character->stats)
            parts << QStringLiteral("%1=%2").arg(stat).arg(value);
        parts << enumName(character->relationship);
        return parts.join(u' ');
    }

    bool hasFlag(const QString& flag) const { return state().flags.contains(flag); }
    Json variable(const QString& name) const { return state().variables.value(name); }
    // A variable change as a script makes it.
    void setVariable(const QString& name, const Json& value)
    {
        game_.setVariables(OrderedMap<QString, Json>{{name, value}});
    }

    // ---- Location selection ----

    // Confirms a location: one selection spent, the player moved. Returns the events on offer
    // there, highest priority first.
    QStringList arriveAt(const QString& locationId)
    {
        const QList<Location> open = game_.getAvailableLocations();
        if (std::none_of(open.cbegin(), open.cend(),
                         [&](const Location& place) { return place.id == locationId; })) {
            ADD_FAILURE() << locationId.toStdString() << " is not open on day "
                          << state().currentDay << " at "
                          << enumName(state().currentTime).toStdString();
            offered_.clear();
            return {};
        }
        runTask(scheduler_, game_.moveToLocation(locationId));
        offered_ = game_.getAvailableEvents();
        QStringList ids;
        for (const EventWithCharacter& entry : offered_)
            ids << entry.event->id;
        return ids;
    }

    // Plays what the place offers: the event of highest priority (among several of that
    // priority the preferred one), then the batting events that conflict with it; with nothing
    // on offer, the "No Event" dialog's OK advances the time. The last selection of an ordinary
    // day ends it. Returns the journal entries of the visit.
    QStringList playHere(const QString& preferred = {})
    {
        const qsizetype before = journal_.size();
        if (offered_.isEmpty()) {
            game_.advanceTime();
        } else if (const std::optional<EventWithCharacter> chosen = byPriority(preferred)) {
            const QList<EventWithCharacter> conflicts =
                game_.getBattingEventsForConflict(offered_, *chosen);
            play(chosen->character->id, *chosen->event, !conflicts.isEmpty());
            playConflicts(conflicts);
            if (state().locationSelectionsRemainingToday < 1 &&
                state().currentDay != root_.systemData().gameConfig.endingDay)
                game_.advanceTimeToDayEnd();
        }
        offered_.clear();
        return journal_.mid(before);
    }

    QStringList visit(const QString& locationId, const QString& preferred = {})
    {
        arriveAt(locationId);
        return playHere(preferred);
    }

    // Skips the free times and lives through the automatic ones until the day and time.
    // Returns the journal entries of the way.
    QStringList skipTo(std::int64_t day, TimeOfDay time)
    {
        const qsizetype before = journal_.size();
        for (int steps = 0; state().currentDay != day || state().currentTime != time; ++steps) {
            if (steps > 200 || state().currentDay > day || hasFlag(endingOpeningFlag)) {
                ADD_FAILURE() << "passed day " << day << " at " << enumName(time).toStdString();
                break;
            }
            if (game_.isAutoProgressTime())
                liveThroughAutomaticTimes();
            else
                runTask(scheduler_, game_.skipLocationSelection());
        }
        return journal_.mid(before);
    }

    // Skips on until the ending day's opening has played, then hands over to the ending screen
    // as location selection does. Returns the journal entries of the way.
    QStringList skipToTheEnding()
    {
        const qsizetype before = journal_.size();
        for (int steps = 0; !hasFlag(endingOpeningFlag); ++steps) {
            if (steps > 200) {
                ADD_FAILURE() << "the ending day's opening never played";
                break;
            }
            if (game_.isAutoProgressTime())
                liveThroughAutomaticTimes();
            else
                runTask(scheduler_, game_.skipLocationSelection());
        }
        game_.setState(state().copyWith({.currentTime = T::morning}));
        return journal_.mid(before);
    }

    // The ending screen: each character's ending in the manager's order, played as an ending
    // event. Returns the ending ids played.
    QStringList playEndings()
    {
        QStringList played;
        for (const EndingSequence& sequence : game_.getEndingSequences()) {
            play(sequence.character.id, sequence.ending.toEventDefinition(), false);
            played << sequence.ending.id;
        }
        return played;
    }

private:
    // The automatic times, handled until a free time comes: the protagonist's own event first,
    // else the first listed; with none, one step of time.
    void liveThroughAutomaticTimes()
    {
        for (int steps = 0; game_.isAutoProgressTime() && !hasFlag(endingOpeningFlag); ++steps) {
            if (steps > 50) {
                ADD_FAILURE() << "the automatic times never end";
                return;
            }
            const QList<EventWithCharacter> events = game_.getAvailableEvents();
            if (events.isEmpty()) {
                game_.advanceTime();
                continue;
            }
            const auto own = std::find_if(events.cbegin(), events.cend(), [](const auto& entry) {
                return entry.character->id == u"player";
            });
            const EventWithCharacter& chosen = own != events.cend() ? *own : events.first();
            const QList<EventWithCharacter> conflicts =
                game_.getBattingEventsForConflict(events, chosen);
            play(chosen.character->id, *chosen.event, !conflicts.isEmpty());
            playConflicts(conflicts);
        }
    }

    // The offered events of the top priority; the preferred one among several.
    std::optional<EventWithCharacter> byPriority(const QString& preferred) const
    {
        QList<EventWithCharacter> top;
        QStringList ids;
        for (const EventWithCharacter& entry : offered_) {
            if (entry.event->priority == offered_.first().event->priority) {
                top << entry;
                ids << entry.event->id;
            }
        }
        if (top.size() == 1)
            return top.first();
        for (const EventWithCharacter& entry : top) {
            if (entry.event->id == preferred)
                return entry;
        }
        ADD_FAILURE() << "a tie between " << ids.join(", ").toStdString() << " and "
                      << (preferred.isEmpty() ? "no preference" : preferred.toStdString());
        return std::nullopt;
    }

    // The batting events after the chosen one; only the last advances the time. An event that
    // cancelled them leaves one step of time to take instead.
    void playConflicts(const QList<EventWithCharacter>& conflicts)
    {
        if (game_.battingCancelled()) {
            game_.resetBattingCancel();
            if (!conflicts.isEmpty())
                game_.advanceTime();
            return;
        }
        for (qsizetype i = 0; i < conflicts.size(); ++i)
            play(conflicts[i].character->id, *conflicts[i].event, i != conflicts.size() - 1);
    }

    // One event screen, from start to completion.
    void play(const QString& characterId, const EventDefinition& event, bool skipTimeAdvance)
    {
        EventProvider interpreter(content_, root_.audioService(), scheduler_,
                                  [](qsizetype) { return qsizetype(0); });
        interpreter.setCallbacks({
            .timeAdvanceCallback = [this] { game_.advanceTime(); },
            // A script's move; the music that would start is not played here.
            .locationChangeCallback =
                [this](const QString& id) {
                    EventScreenState::applyLocationChange(game_, *root_.locationManager(), id);
                },
            .scenePassedCallback =
                [this, characterId](const Scene& scene) {
                    EventScreenState::applySceneStateChanges(game_, characterId, scene);
                },
            .gameStateSource = [this] { return game_.gameState(); },
        });
        test::watchTask(interpreter.startEvent(characterId, event, state(),
                                               QLocale(QLocale::English), state().player.gender));
        settle();

        QStringList decided = decisions_.take(event.id);
        QStringList picked;
        QStringList& shown = scenesShown_[event.id];
        shown.clear();
        while (interpreter.executionState() != EventExecutionState::completed) {
            const QString where = event.id + u'/' +
                                  (interpreter.currentScene() ? interpreter.currentScene()->sceneId
                                                              : QStringLiteral("-"));
            if (interpreter.executionState() == EventExecutionState::error) {
                ADD_FAILURE() << where.toStdString() << ": "
                              << interpreter.errorMessage().toStdString();
                return;
            }
            if (interpreter.executionState() != EventExecutionState::waiting ||
                shown.size() > 500) {
                ADD_FAILURE() << where.toStdString() << " neither waits nor completes";
                return;
            }
            shown << interpreter.currentScene()->sceneId;
            if (const std::optional<QList<Choice>>& choices = interpreter.pendingChoices()) {
                if (decided.isEmpty()) {
                    ADD_FAILURE() << where.toStdString() << " offers a choice nobody decided";
                    return;
                }
                const QString pick = decided.takeFirst();
                const auto found =
                    std::find_if(choices->cbegin(), choices->cend(),
                                 [&](const Choice& c) { return c.choiceId == pick; });
                if (found == choices->cend()) {
                    ADD_FAILURE() << where.toStdString() << " has no choice " << pick.toStdString();
                    return;
                }
                EventScreenState::applyChoiceChanges(game_, characterId, found->stateChanges);
                picked << pick;
                test::watchTask(interpreter.selectChoice(found - choices->cbegin()));
            } else {
                EventScreenState::applySceneStateChanges(game_, characterId,
                                                         *interpreter.currentScene());
                test::watchTask(interpreter.nextScene());
            }
            settle();
        }
        EXPECT_TRUE(decided.isEmpty())
            << event.id.toStdString() << " never offered " << decided.join(", ").toStdString();

        complete(interpreter, characterId, event, skipTimeAdvance);
        interpreter.dispose();
        settle();
        journal_ << (picked.isEmpty() ? event.id : event.id + u':' + picked.join(u','));
    }

    // The screen's completion: the End scene's changes, the batting cancel, the completion mark
    // (not for an ending) and the time step.
    void complete(const EventProvider& interpreter, const QString& characterId,
                  const EventDefinition& event, bool skipTimeAdvance)
    {
        EventScreenState::applyEndChanges(game_, characterId, event, interpreter);
        if (!skipTimeAdvance && (game_.isAutoProgressTime() || !event.isEndingEvent))
            game_.advanceTime();
    }

    void settle()
    {
        scheduler_.flush();
        while (scheduler_.advanceToNextTimer()) {
        }
    }

    test::FakeScheduler& scheduler_;
    GameInitializer& root_;
    Decisions decisions_;
    ModEventContent content_;
    GameProvider game_;
    QList<EventWithCharacter> offered_;
    QStringList journal_;
    QHash<QString, QStringList> scenesShown_;
};

class GameScenarioTest : public test::ShippedGameTest {
protected:
    void SetUp() override
    {
        ShippedGameTest::SetUp();
        startUp();
    }

    // The playthrough goes before the audio service it plays on.
    void TearDown() override
    {
        playthrough.reset();
        ShippedGameTest::TearDown();
    }

    Playthrough& newGame(Gender gender, const QStringList& characters, Decisions decisions)
    {
        const GameState start = runTask(
            scheduler, game->startNewGame({}, protagonist(gender), Season::spring, characters));
        playthrough = std::make_unique<Playthrough>(scheduler, *game, start, std::move(decisions));
        return *playthrough;
    }

    std::unique_ptr<Playthrough> playthrough;
};

// ---- A week without going anywhere ----

TEST_F(GameScenarioTest, AnIdleWeekPlaysOnlyTheProtagonistsOwnMomentsAndEndsInNormalEndings)
{
    Playthrough& play =
        newGame(Gender::male, {"kotori", "shiori", "tsumugi"}, {{"player_prologue", {"rice"}}});

    // Monday to Sunday, then the ending day (a Monday) opens by itself; the weekday mornings
    // come back after their three-day cooldown.
    EXPECT_EQ(play.skipToTheEnding(),
              (QStringList{"player_prologue:rice", "player_morning", "player_morning",
                           "player_saturday", "player_festival_morning", "player_ending_opening"}));
    EXPECT_EQ(play.state().currentDay, 8);
    EXPECT_EQ(play.state().dayOfWeek, DayOfWeek::monday);
    EXPECT_EQ(play.state().actionsRemainingToday, 0);
    EXPECT_EQ(play.state().locationSelectionsRemainingToday, 0);
    EXPECT_EQ(play.variable("breakfast"), Json("rice"));
    EXPECT_TRUE(play.scenesShown("player_saturday").contains("free"));

    // Everyone is still an acquaintance: the normal endings, in the characters' order.
    EXPECT_EQ(play.playEndings(),
              (QStringList{"kotori_end_normal", "shiori_end_normal", "tsumugi_end_normal"}));
}

// ---- Choices ----

TEST_F(GameScenarioTest, TheFirstTwoDaysChoicesChangeStatsFlagsAndVariables)
{
    const struct {
        const char* breakfast;
        const char* help;
        const char* stall;
        QString afterMeeting;
        bool helper;
        QString afterStall;
    } routes[] = {
        {"toast", "yes", "crepes", "affection=15 intimacy=20 trust=5 friend", true,
         "affection=20 intimacy=28 trust=5 friend"},
        {"rice", "maybe", "takoyaki", "affection=5 intimacy=14 trust=5 acquaintance", false,
         "affection=8 intimacy=22 trust=8 friend"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.help);
        Playthrough& play = newGame(Gender::male, {"kotori"},
                                    {{"player_prologue", {route.breakfast}},
                                     {"kotori_first_meet", {route.help}},
                                     {"kotori_stall_plan", {route.stall}}});

        // Day 1: the prologue at wake-up, Kotori in the classroom before homeroom.
        EXPECT_EQ(play.skipTo(1, T::morning),
                  QStringList{QStringLiteral("player_prologue:") + route.breakfast});
        EXPECT_EQ(play.visit("school_classroom"),
                  QStringList{QStringLiteral("kotori_first_meet:") + route.help});
        EXPECT_EQ(play.standing("kotori"), route.afterMeeting);
        EXPECT_EQ(play.hasFlag("kotori_helper"), route.helper);
        EXPECT_TRUE(play.hasFlag("kotori_met"));
        EXPECT_EQ(play.state().currentTime, T::afternoon);
        EXPECT_EQ(play.state().locationSelectionsRemainingToday, 2);

        // Day 2: the meeting does not come again; the stall meeting after school takes the
        // class to the shopping street and reads back the vote.
        EXPECT_EQ(play.skipTo(2, T::morning), QStringList{"player_morning"});
        EXPECT_EQ(play.visit("school_classroom"), QStringList{});
        EXPECT_EQ(play.state().currentTime, T::afternoon);
        play.skipTo(2, T::evening);
        EXPECT_EQ(play.visit("school_classroom"),
                  QStringList{QStringLiteral("kotori_stall_plan:") + route.stall});
        EXPECT_EQ(play.variable("breakfast"), Json(route.breakfast));
        EXPECT_EQ(play.variable("festival_stall"), Json(route.stall));
        EXPECT_TRUE(play.scenesShown("kotori_stall_plan").contains(route.stall));
        EXPECT_EQ(play.standing("kotori"), route.afterStall);
        EXPECT_TRUE(play.hasFlag("kotori_stall_done"));
        EXPECT_EQ(play.state().currentLocation, "shopping_street");
        EXPECT_EQ(play.state().currentTime, T::night);
    }
}

// ---- Promises ----

TEST_F(GameScenarioTest, KotorisFestivalPromiseKeptBrokenOrNeverMadeDecidesHerEnding)
{
    const struct {
        const char* name;
        Gender gender;
        QString invite;
        QStringList festival;
        bool goesToTheShrine;
        QStringList atTheShrine;
        QStringList toTheEnding;
        QString standing;
        QString ending;
    } routes[] = {
        {"kept, confession accepted",
         Gender::male,
         "yes",
         {"accept"},
         true,
         {"kotori_festival_date:accept"},
         {"player_ending_opening"},
         "affection=50 intimacy=43 trust=5 dating",
         "kotori_end_best"},
        {"kept, confession turned down",
         Gender::male,
         "yes",
         {"friends"},
         true,
         {"kotori_festival_date:friends"},
         {"player_ending_opening"},
         "affection=30 intimacy=43 trust=5 friend",
         "kotori_end_good"},
        {"kept by a girl friend",
         Gender::female,
         "yes",
         {},
         true,
         {"kotori_festival_date"},
         {"player_ending_opening"},
         "affection=30 intimacy=45 trust=5 bestFriend",
         "kotori_end_friendship"},
        {"broken",
         Gender::male,
         "yes",
         {},
         false,
         {},
         {"kotori_broken_promise", "player_ending_opening"},
         "affection=10 intimacy=23 trust=5 friend",
         "kotori_end_bad"},
        {"never made",
         Gender::male,
         "no",
         {},
         true,
         {},
         {"player_ending_opening"},
         "affection=15 intimacy=28 trust=5 friend",
         "kotori_end_good"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        Decisions decisions{{"player_prologue", {"toast"}},
                            {"kotori_first_meet", {"yes"}},
                            {"kotori_stall_plan", {"crepes"}},
                            {"kotori_invite", {route.invite}}};
        if (!route.festival.isEmpty())
            decisions.insert("kotori_festival_date", route.festival);
        Playthrough& play = newGame(route.gender, {"kotori"}, decisions);

        play.skipTo(1, T::morning);
        play.visit("school_classroom");
        play.skipTo(2, T::evening);
        play.visit("school_classroom");

        // Friday after school at the shrine gate: the promise is a flag and its day a variable.
        play.skipTo(5, T::evening);
        EXPECT_EQ(play.visit("school_classroom"),
                  QStringList{QStringLiteral("kotori_invite:") + route.invite});
        const QList<PromiseInfo> promises = PromiseTracker{}.extractPromises(play.state());
        if (route.invite == "yes") {
            EXPECT_EQ(promises, (QList<PromiseInfo>{
                                    {"kotori", "kotori_date_promised_festival", "festival", 7}}));
        } else {
            EXPECT_TRUE(promises.isEmpty());
            EXPECT_TRUE(play.hasFlag("kotori_invite_declined"));
        }

        // Saturday's plans and Sunday's morning know of the promise.
        play.skipTo(7, T::evening);
        const bool promised = route.invite == "yes";
        EXPECT_EQ(play.scenesShown("player_saturday").contains("promised"), promised);
        EXPECT_EQ(play.scenesShown("player_festival_morning").contains("kotori"), promised);

        if (route.goesToTheShrine) {
            EXPECT_EQ(play.visit("shrine"), route.atTheShrine);
        }
        EXPECT_EQ(play.skipToTheEnding(), route.toTheEnding);
        EXPECT_EQ(play.standing("kotori"), route.standing);
        EXPECT_EQ(play.playEndings(), QStringList{route.ending});
    }
}

TEST_F(GameScenarioTest, AFestivalDayHeldAsARealIsTheSameDayForTheDateAndThePromise)
{
    Playthrough& play = newGame(Gender::male, {"kotori"},
                                {{"player_prologue", {"toast"}},
                                 {"kotori_first_meet", {"yes"}},
                                 {"kotori_stall_plan", {"crepes"}},
                                 {"kotori_invite", {"yes"}},
                                 {"kotori_festival_date", {"accept"}}});
    play.skipTo(1, T::morning);
    play.visit("school_classroom");
    play.skipTo(2, T::evening);
    play.visit("school_classroom");
    play.skipTo(5, T::evening);
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_invite:yes"});

    // The same day, written as a real.
    play.setVariable("kotori_promise_festival_day", Json(7.0));
    play.skipTo(7, T::evening);
    EXPECT_EQ(play.visit("shrine"), QStringList{"kotori_festival_date:accept"});
    EXPECT_EQ(play.skipToTheEnding(), QStringList{"player_ending_opening"});
    EXPECT_FALSE(play.hasFlag("kotori_promise_broken"));
    EXPECT_EQ(play.playEndings(), QStringList{"kotori_end_best"});
}

// ---- Conflicts ----

TEST_F(GameScenarioTest, TwoEventsOfOnePriorityInTheParkAndTheBattingEventThatFollows)
{
    const struct {
        const char* chosen;
        const char* pick;
        QStringList played;
        QString kotori;
        QString tsumugi;
        QStringList endings;
    } routes[] = {
        // Kotori's practice, then Tsumugi runs into the two of them.
        {"kotori_park_practice",
         "cheer",
         {"kotori_park_practice:cheer", "tsumugi_batting_park"},
         "affection=20 intimacy=25 trust=7 friend",
         "affection=10 intimacy=7 trust=0 acquaintance",
         {"tsumugi_end_normal", "kotori_end_normal"}},
        // Practising somewhere quieter cancels the run-in.
        {"kotori_park_practice",
         "quiet",
         {"kotori_park_practice:quiet"},
         "affection=15 intimacy=23 trust=5 friend",
         "affection=10 intimacy=5 trust=0 acquaintance",
         {"tsumugi_end_normal", "kotori_end_normal"}},
        // Tsumugi's sketch, then Kotori runs into them.
        {"tsumugi_park_sketch",
         "kind",
         {"tsumugi_park_sketch:kind", "kotori_batting_park"},
         "affection=13 intimacy=22 trust=5 friend",
         "affection=18 intimacy=13 trust=0 acquaintance",
         {"tsumugi_end_normal", "kotori_end_normal"}},
        // Teasing hurts Tsumugi: her bad ending, first because she now dislikes the player.
        {"tsumugi_park_sketch",
         "tease",
         {"tsumugi_park_sketch:tease", "kotori_batting_park"},
         "affection=13 intimacy=22 trust=5 friend",
         "affection=-5 intimacy=7 trust=0 dislike",
         {"tsumugi_end_bad", "kotori_end_normal"}},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(std::string(route.chosen) + " " + route.pick);
        Playthrough& play = newGame(Gender::male, {"kotori", "tsumugi"},
                                    {{"player_prologue", {"toast"}},
                                     {"kotori_first_meet", {"yes"}},
                                     {"tsumugi_riverbank", {"praise"}},
                                     {route.chosen, {route.pick}}});
        play.skipTo(1, T::morning);
        play.visit("school_classroom");
        play.skipTo(1, T::evening);
        EXPECT_EQ(play.visit("riverbank"), QStringList{"tsumugi_riverbank:praise"});

        // Saturday afternoon: both girls are in the park.
        play.skipTo(6, T::afternoon);
        const std::int64_t selections = play.state().locationSelectionsRemainingToday;
        EXPECT_EQ(play.arriveAt("park"),
                  (QStringList{"kotori_park_practice", "tsumugi_park_sketch"}));
        EXPECT_EQ(play.playHere(route.chosen), route.played);
        EXPECT_EQ(play.standing("kotori"), route.kotori);
        EXPECT_EQ(play.standing("tsumugi"), route.tsumugi);
        // One selection and one step of time for the whole visit.
        EXPECT_EQ(play.state().locationSelectionsRemainingToday, selections - 1);
        EXPECT_EQ(play.state().currentTime, T::evening);

        play.skipToTheEnding();
        EXPECT_EQ(play.playEndings(), route.endings);
    }
}

// ---- A whole week ----

TEST_F(GameScenarioTest, FestivalNightWithTwoPromisesEndsWithBothGirlsDating)
{
    Playthrough& play = newGame(Gender::male, {"kotori", "shiori"},
                                {{"player_prologue", {"toast"}},
                                 {"kotori_first_meet", {"yes"}},
                                 {"shiori_library_meet", {"stars"}},
                                 {"kotori_stall_plan", {"crepes"}},
                                 {"shiori_rooftop", {"stay", "yes"}},
                                 {"kotori_invite", {"yes"}},
                                 {"shiori_cafe", {"warm"}},
                                 {"kotori_festival_date", {"accept"}},
                                 {"shiori_festival", {"yes"}}});

    // Monday: Kotori before homeroom, Shiori in the library at lunch.
    EXPECT_EQ(play.skipTo(1, T::morning), QStringList{"player_prologue:toast"});
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_first_meet:yes"});
    EXPECT_EQ(play.visit("library"), QStringList{"shiori_library_meet:stars"});

    // Tuesday after school: the stall meeting.
    EXPECT_EQ(play.skipTo(2, T::evening), QStringList{"player_morning"});
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_stall_plan:crepes"});

    // Wednesday on the rooftop Shiori's story outranks lunch with Kotori; it runs on into the
    // evening, and the evening after it is spent.
    play.skipTo(3, T::afternoon);
    EXPECT_EQ(play.arriveAt("rooftop"), (QStringList{"shiori_rooftop", "kotori_lunch"}));
    EXPECT_EQ(play.playHere(), QStringList{"shiori_rooftop:stay,yes"});
    EXPECT_TRUE(play.hasFlag("shiori_star_promise"));
    EXPECT_EQ(play.state().currentTime, T::night);

    // Friday: Kotori asks for the festival. Saturday: tea with Shiori at the cafe.
    EXPECT_EQ(play.skipTo(5, T::evening), QStringList{"player_morning"});
    EXPECT_EQ(play.visit("school_classroom"), QStringList{"kotori_invite:yes"});
    EXPECT_EQ(play.skipTo(6, T::afternoon), QStringList{"player_saturday"});
    EXPECT_EQ(play.visit("cafe"), QStringList{"shiori_cafe:warm"});
    // The date is kept on the promised day only: the shrine is quiet the evening before.
    EXPECT_EQ(play.visit("shrine"), QStringList{});

    // Sunday evening at the shrine: the date outranks Shiori's festival, and Shiori runs into
    // the two of them; her festival is still there at night.
    EXPECT_EQ(play.skipTo(7, T::evening), QStringList{"player_festival_morning"});
    EXPECT_EQ(play.scenesShown("player_festival_morning"),
              (QStringList{"s1", "s2", "kotori", "shiori", "go"}));
    EXPECT_EQ(play.arriveAt("shrine"), (QStringList{"kotori_festival_date", "shiori_festival"}));
    EXPECT_EQ(play.playHere(),
              (QStringList{"kotori_festival_date:accept", "shiori_batting_festival"}));
    EXPECT_TRUE(play.scenesShown("kotori_festival_date").contains("crepes"));
    EXPECT_EQ(play.state().currentTime, T::night);
    EXPECT_EQ(play.visit("shrine"), QStringList{"shiori_festival:yes"});
    EXPECT_TRUE(play.scenesShown("shiori_festival").contains("warm"));

    EXPECT_EQ(play.skipToTheEnding(), QStringList{"player_ending_opening"});
    EXPECT_EQ(play.standing("kotori"), "affection=50 intimacy=43 trust=5 dating");
    EXPECT_EQ(play.standing("shiori"), "affection=47 intimacy=37 trust=39 dating");
    EXPECT_TRUE(PromiseTracker{}.checkBrokenPromises(play.state()).isEmpty());
    EXPECT_EQ(play.playEndings(), (QStringList{"kotori_end_best", "shiori_end_true"}));
}

} // namespace
} // namespace velmoria
